#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/downloads/host_command.h"
#include "tests/downloads/server_process.h"
#include "tests/downloads/test_ca.h"

namespace torv::downloads::testing {

// One request as the server logged it.
struct LoggedRequest {
  std::string method;
  std::string uri;
  std::string range;  // the Range header, "-" when none
  int status = 0;
  std::string userAgent;
  std::string connection;     // the Connection header
  long connectionNumber = 0;  // nginx's serial number of the connection
};

// nginx serving a folder over HTTPS on 127.0.0.1, as "localhost" with a
// certificate of 'ca'. The test starts it and stops it with the object.
class NginxServer {
 public:
  NginxServer(const TestCa& ca, std::filesystem::path root);

  int Port() const { return port_; }
  // "localhost:<port>", the download server setting that reaches it.
  std::string Server() const { return "localhost:" + std::to_string(port_); }
  const std::filesystem::path& Root() const { return root_; }
  // The requests logged so far, waiting a moment for 'atLeast' of them (nginx
  // logs a request just after its last byte went out).
  std::vector<LoggedRequest> Requests(std::size_t atLeast = 0) const;

 private:
  TempFolder folder_;
  std::filesystem::path root_;
  int port_ = 0;
  std::optional<ServerProcess> process_;  // ended before its folder goes
};

}  // namespace torv::downloads::testing
