#include "tests/downloads/ftp_server.h"

#include <stdexcept>

#include "tests/downloads/loopback.h"

namespace torv::downloads::testing {

FtpServer::FtpServer(std::string address, int sendLimit, FtpLies lies) : root_(folder_.Path() / "root") {
  std::filesystem::create_directories(root_);
  if (!address.empty()) {
    // A server left over from elsewhere would answer in place of this one.
    if (AcceptsOnLoopback(address, kFtpPort))
      throw std::runtime_error(address + ":" + std::to_string(kFtpPort) + " is already in use");
    address_ = std::move(address);
    Start(sendLimit, lies);
    return;
  }
  // Another run may take the address picked between the look and the start.
  for (int attempt = 1;; ++attempt) {
    address_ = FreeLoopbackAddress(kFtpPort);
    try {
      Start(sendLimit, lies);
      return;
    } catch (const ServerEnded&) {
      if (attempt == 5) throw;
    }
  }
}

void FtpServer::Start(int sendLimit, const FtpLies& lies) {
  // Debian's Python, where the package is installed.
  process_.emplace(
      std::vector<std::string>{"/usr/bin/python3", TORV_SOURCE_DIR "/tests/downloads/ftp_server.py",
                               root_.string(), address_, std::to_string(kFtpPort), CommandLog().string(),
                               std::to_string(sendLimit), std::to_string(lies.announcedSize),
                               lies.refuseLogin ? "refuse" : "welcome"},
      address_, kFtpPort, [this] {
        return "is python3-pyftpdlib installed, " + address_ + ":" + std::to_string(kFtpPort) + " free?";
      });
}

void FtpServer::Publish(const std::string& path, const std::string& bytes) const {
  WriteHostFile(root_ / path, bytes);
}

}  // namespace torv::downloads::testing
