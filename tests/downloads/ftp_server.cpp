#include "tests/downloads/ftp_server.h"

#include <stdexcept>

namespace torv::downloads::testing {

FtpServer::FtpServer(int port, int sendLimit, FtpLies lies) : root_(folder_.Path() / "root"), port_(port) {
  std::filesystem::create_directories(root_);
  // A server left over from elsewhere would answer in place of this one.
  if (AcceptsOnLoopback(port_))
    throw std::runtime_error("port " + std::to_string(port_) + " is already in use");
  // Debian's Python, where the package is installed.
  process_.emplace(
      std::vector<std::string>{"/usr/bin/python3", TORV_SOURCE_DIR "/tests/downloads/ftp_server.py",
                               root_.string(), std::to_string(port_), CommandLog().string(),
                               std::to_string(sendLimit), std::to_string(lies.announcedSize),
                               lies.refuseLogin ? "refuse" : "welcome"},
      port_, [this] { return "is python3-pyftpdlib installed, port " + std::to_string(port_) + " free?"; });
}

void FtpServer::Publish(const std::string& path, const std::string& bytes) const {
  WriteHostFile(root_ / path, bytes);
}

}  // namespace torv::downloads::testing
