#include "tests/downloads/ftp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace torv::downloads::testing {
namespace {

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

FtpServer::FtpServer(int port) : root_(folder_.Path() / "root"), port_(port) {
  std::filesystem::create_directories(root_);
  // A server left over from elsewhere would answer in place of this one.
  if (Accepts(port_)) throw std::runtime_error("port " + std::to_string(port_) + " is already in use");
  // Debian's Python, where the package is installed.
  const std::vector<std::string> argv = {"/usr/bin/python3", TORV_SOURCE_DIR "/tests/downloads/ftp_server.py",
                                         root_.string(), std::to_string(port_),
                                         (folder_.Path() / "commands.log").string()};
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  if (::posix_spawn(&pid_, argv[0].c_str(), nullptr, nullptr, args.data(), environ) != 0)
    throw std::runtime_error("cannot start the FTP server");
  for (int attempt = 0; attempt < 1000 && !Accepts(port_); ++attempt) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = 0;
      throw std::runtime_error("the FTP server ended (is python3-pyftpdlib installed, port " +
                               std::to_string(port_) + " free?)");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

FtpServer::~FtpServer() {
  if (pid_ == 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

void FtpServer::Publish(const std::string& path, const std::string& bytes) const {
  WriteHostFile(root_ / path, bytes);
}

std::vector<std::string> FtpServer::Commands() const {
  std::vector<std::string> commands;
  const auto log = folder_.Path() / "commands.log";
  if (!std::filesystem::exists(log)) return commands;
  std::istringstream lines(ReadHostFile(log));
  for (std::string line; std::getline(lines, line);) commands.push_back(line);
  return commands;
}

}  // namespace torv::downloads::testing
