#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/downloads/host_command.h"
#include "tests/downloads/server_process.h"

namespace torv::downloads::testing {

// The port of the download server's FTP service. Every test that listens on
// it holds the CTest resource lock "ftp_port_2121".
inline constexpr int kFtpPort = 2121;

// How a hostile FTP server departs from an honest one.
struct FtpLies {
  std::int64_t announcedSize = -1;  // what SIZE answers for any file; -1: the truth
  bool refuseLogin = false;
};

// An anonymous read-only FTP server (Debian's pyftpdlib) on 127.0.0.1,
// serving a folder of its own; started with the object, ended by its PID.
// 'sendLimit' caps what it sends, in bytes per second (0: no cap), for a
// transfer that must last a while even on loopback.
class FtpServer {
 public:
  explicit FtpServer(int port = kFtpPort, int sendLimit = 0, FtpLies lies = {});

  int Port() const { return port_; }
  const std::filesystem::path& Root() const { return root_; }
  // Writes a file that the server offers at 'path' ("autocad/3D.7z").
  void Publish(const std::string& path, const std::string& bytes) const;
  std::filesystem::path CommandLog() const { return folder_.Path() / "commands.log"; }
  // The command lines received so far ("USER anonymous", "TYPE I", ...).
  std::vector<std::string> Commands() const { return ReadLogLines(CommandLog()); }

 private:
  TempFolder folder_;
  std::filesystem::path root_;
  int port_ = 0;
  std::optional<ServerProcess> process_;  // ended before its folder goes
};

}  // namespace torv::downloads::testing
