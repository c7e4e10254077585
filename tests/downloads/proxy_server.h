#pragma once

#include <filesystem>
#include <optional>

#include "tests/downloads/host_command.h"
#include "tests/downloads/server_process.h"

namespace torv::downloads::testing {

// A forward proxy (Debian's tinyproxy) on 127.0.0.1 at a free port, which
// logs every request it carries; started with the object, ended by its PID.
class ProxyServer {
 public:
  ProxyServer();

  int Port() const { return port_; }
  std::filesystem::path Log() const { return folder_.Path() / "proxy.log"; }

 private:
  TempFolder folder_;
  int port_ = 0;
  std::optional<ServerProcess> process_;  // ended before its folder goes
};

}  // namespace torv::downloads::testing
