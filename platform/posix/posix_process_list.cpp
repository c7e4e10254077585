#include "platform/posix/posix_process_list.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/posix/running_processes.h"

namespace torv::platform::posix {
namespace fs = std::filesystem;
namespace {

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string_view BaseName(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The file a process was started from, and its name. The kernel names a
// process (comm, at most 15 bytes) after the file it executed; argv[0]
// carries the full name unless the program rewrote it. A script is run as
// "interpreter [option] script ...", so its own name is a later argument.
struct StartedFile {
  std::string name;
  std::string argument;  // as the program was started: empty when no argument names it
};

StartedFile FileStartedFrom(const fs::path& folder) {
  std::string comm = ReadWhole(folder / "comm");
  if (!comm.empty() && comm.back() == '\n') comm.pop_back();
  const std::string commandLine = ReadWhole(folder / "cmdline");
  std::string_view rest = commandLine;
  while (!rest.empty()) {
    const auto end = rest.find('\0');
    const std::string_view argument = rest.substr(0, end);
    const std::string_view name = BaseName(argument);
    if (!name.empty() && name.starts_with(comm)) return {std::string(name), std::string(argument)};
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return {comm, {}};
}

// 'file' with its folder's links resolved, not its own: a link named
// "7zG.exe" lies where the link is.
fs::path Located(const fs::path& file) {
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(file.parent_path(), error);
  return error ? file : folder / file.filename();
}

bool Within(const fs::path& file, const fs::path& folder) {
  const std::string path = file.string(), root = folder.string();
  return path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/';
}

// Whether the process in 'folder' was started from a file under 'drives':
// the file its argument names (relative to the process's folder), else the
// executable the kernel runs.
bool StartedWithin(const fs::path& folder, const StartedFile& started, const fs::path& drives) {
  std::error_code error;
  if (started.argument.find('/') != std::string::npos) {
    fs::path file = started.argument;
    if (file.is_relative()) file = fs::read_symlink(folder / "cwd", error) / file;
    if (!error && Within(Located(file), drives)) return true;
  }
  const fs::path executable = fs::read_symlink(folder / "exe", error);
  return !error && Within(executable, drives);
}

}  // namespace

std::vector<std::string> PosixProcessList::ExecutableNames() const {
  std::optional<fs::path> drives;
  if (!drives_.DrivesRoot().empty()) {
    std::error_code error;
    drives = fs::weakly_canonical(drives_.DrivesRoot(), error);
    if (error) drives = drives_.DrivesRoot();
  }
  std::vector<std::string> names;
  for (const auto& folder : ProcessFolders()) {
    StartedFile started = FileStartedFrom(folder);
    if (started.name.empty()) continue;  // the process has ended
    if (drives && !StartedWithin(folder, started, *drives)) continue;
    names.push_back(std::move(started.name));
  }
  return names;
}

}  // namespace torv::platform::posix
