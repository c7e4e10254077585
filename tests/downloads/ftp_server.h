#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/downloads/host_command.h"
#include "tests/downloads/server_process.h"

namespace torv::downloads::testing {

// The port of the download server's FTP service, fixed by the product.
inline constexpr int kFtpPort = 2121;

// How a hostile FTP server departs from an honest one.
struct FtpLies {
  std::int64_t announcedSize = -1;  // what SIZE answers for any file; -1: the truth
  bool refuseLogin = false;
};

// An anonymous read-only FTP server (Debian's pyftpdlib) on port 2121 of a
// loopback address, serving a folder of its own; started with the object,
// ended by its PID. 'address' empty: one of its own, picked at random (see
// FreeLoopbackAddress); a download server's address puts the FTP service on
// that server's host. 'sendLimit' caps what it sends, in bytes per second
// (0: no cap), for a transfer that must last a while even on loopback;
// 'lies' make it a hostile server.
class FtpServer {
 public:
  explicit FtpServer(std::string address = {}, int sendLimit = 0, FtpLies lies = {});

  const std::string& Address() const { return address_; }
  int Port() const { return kFtpPort; }
  const std::filesystem::path& Root() const { return root_; }
  // Writes a file that the server offers at 'path' ("autocad/3D.7z").
  void Publish(const std::string& path, const std::string& bytes) const;
  std::filesystem::path CommandLog() const { return folder_.Path() / "commands.log"; }
  // The command lines received so far ("USER anonymous", "TYPE I", ...).
  std::vector<std::string> Commands() const { return ReadLogLines(CommandLog()); }

 private:
  TempFolder folder_;
  void Start(int sendLimit, const FtpLies& lies);

  std::filesystem::path root_;
  std::string address_;
  std::optional<ServerProcess> process_;  // ended before its folder goes
};

}  // namespace torv::downloads::testing
