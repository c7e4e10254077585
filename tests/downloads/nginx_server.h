#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/downloads/access_log.h"
#include "tests/downloads/host_command.h"
#include "tests/downloads/loopback.h"
#include "tests/downloads/server_process.h"
#include "tests/downloads/test_ca.h"

namespace torv::downloads::testing {

// nginx serving a folder over HTTPS on a loopback address, with a
// certificate of 'ca' that names the address. 'address' empty: one of its
// own, where port 2121 is free for an FTP service of the same host (see
// FreeLoopbackAddress). It also listens on 127.0.0.1 at the same port, a
// name that its certificate does not carry. The test starts it and stops it
// with the object.
class NginxServer {
 public:
  NginxServer(const TestCa& ca, std::filesystem::path root, std::string address = {});

  const std::string& Address() const { return address_; }
  int Port() const { return port_; }
  // "<address>:<port>", the download server setting that reaches it.
  std::string Server() const { return address_ + ":" + std::to_string(port_); }
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path AccessLog() const { return folder_.Path() / "access.log"; }
  // The requests logged so far (see ReadAccessLog).
  std::vector<LoggedRequest> Requests(std::size_t atLeast = 0) const {
    return ReadAccessLog(AccessLog(), atLeast);
  }

 private:
  TempFolder folder_;
  std::filesystem::path root_;
  std::string address_;
  int port_ = 0;
  std::optional<ServerProcess> process_;  // ended before its folder goes
};

}  // namespace torv::downloads::testing
