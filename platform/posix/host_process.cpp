#include "platform/posix/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/errors.h"
#include "platform/posix/posix_errors.h"

namespace torv::platform::posix {
namespace {

constexpr const char* kStartFailed = "Не удалось запустить программу";

[[noreturn]] void Fail(const std::filesystem::path& program, int error) {
  throw PlatformError(std::string(kStartFailed) + ": " + program.string() + " (" + ErrorReason(error) + ")");
}

void ReportErrno(int fd, int error) {
  while (::write(fd, &error, sizeof error) < 0 && errno == EINTR) {
  }
}

// The child must not inherit this process's signal mask, ignored signals or
// descriptors (Windows passes no handles to a started program); 'keep' stays.
void CleanChild(int keep) {
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGCHLD, SIG_DFL);
  if (keep > 3) ::close_range(3, static_cast<unsigned>(keep) - 1, 0);
  if (keep >= 3) {
    ::close_range(static_cast<unsigned>(keep) + 1, UINT_MAX, 0);
  } else {
    ::close_range(3, UINT_MAX, 0);
  }
}

void WaitFor(pid_t pid, int* status) {
  while (::waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

// The argument and environment vectors are built before the fork, so that
// the child of a threaded process allocates nothing before exec.
class ExecVectors {
 public:
  explicit ExecVectors(const ProgramRun& run) {
    argv_.push_back(const_cast<char*>(run.program.c_str()));
    for (const auto& argument : run.arguments) argv_.push_back(const_cast<char*>(argument.c_str()));
    argv_.push_back(nullptr);
    for (const auto& variable : run.environment) envp_.push_back(const_cast<char*>(variable.c_str()));
    envp_.push_back(nullptr);
  }
  char* const* Argv() const { return argv_.data(); }
  char* const* Envp() const { return envp_.data(); }

 private:
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

[[noreturn]] void Exec(const ProgramRun& run, const ExecVectors& vectors, int statusFd) {
  CleanChild(statusFd);
  if (::chdir(run.directory.c_str()) != 0) {
    ReportErrno(statusFd, errno);
    _exit(127);
  }
  if (run.discardOutput || run.discardErrors) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      if (run.discardOutput) ::dup2(null, STDOUT_FILENO);
      if (run.discardErrors) ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ::execve(run.program.c_str(), vectors.Argv(), vectors.Envp());
  ReportErrno(statusFd, errno);
  _exit(127);
}

// Forks and runs 'body' in the child, or with 'detach' in a grandchild of a
// new session whose parent ends at once, so init reaps it. 'body' gets the
// write end of a close-on-exec pipe: an errno written there, or the end
// closed without exec, is what the caller learns. Returns the child's pid
// (0 when detached) or throws with the reported errno.
pid_t Spawn(bool detach, const std::filesystem::path& program, const std::function<void(int)>& body) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) Fail(program, errno);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int error = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    Fail(program, error);
  }
  if (pid == 0) {
    ::close(fds[0]);
    if (detach) {
      ::setsid();
      const pid_t grandchild = ::fork();
      if (grandchild < 0) ReportErrno(fds[1], errno);
      if (grandchild != 0) _exit(0);
    }
    body(fds[1]);
    _exit(0);
  }
  ::close(fds[1]);
  int error = 0;
  ssize_t got;
  while ((got = ::read(fds[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  if (detach) WaitFor(pid, nullptr);
  if (got > 0) {
    if (!detach) WaitFor(pid, nullptr);
    Fail(program, error);
  }
  return detach ? 0 : pid;
}

}  // namespace

int RunAndWait(const ProgramRun& run) {
  const ExecVectors vectors(run);
  const pid_t pid = Spawn(false, run.program, [&](int statusFd) { Exec(run, vectors, statusFd); });
  int status = 0;
  WaitFor(pid, &status);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void StartDetached(const ProgramRun& run) {
  const ExecVectors vectors(run);
  Spawn(true, run.program, [&](int statusFd) { Exec(run, vectors, statusFd); });
}

void RunDetached(const std::function<int()>& work) {
  Spawn(true, "cmd", [&](int statusFd) {
    ::close(statusFd);
    CleanChild(-1);
    // Nothing may unwind out of here: above lies the caller's code, which
    // this copy of the process must not run.
    int code = 255;
    try {
      code = work();
    } catch (...) {
    }
    _exit(code);
  });
}

void MakeRunnable(const std::filesystem::path& program) {
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0) Fail(program, errno);
  if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return;
  const mode_t readBits = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
  if (::chmod(program.c_str(), (info.st_mode | (readBits >> 2)) & 07777) != 0) Fail(program, errno);
}

}  // namespace torv::platform::posix
