#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace torv::downloads::testing {

// One request as nginx logged it.
struct LoggedRequest {
  std::string method;
  std::string uri;
  std::string range;  // the Range header, "-" when none
  int status = 0;
  std::string userAgent;
  std::string connection;     // the Connection header
  long connectionNumber = 0;  // nginx's serial number of the connection
};

// The requests of an nginx access log in the test servers' format, waiting a
// moment for 'atLeast' of them (nginx logs a request just after its last
// byte went out).
std::vector<LoggedRequest> ReadAccessLog(const std::filesystem::path& log, std::size_t atLeast = 0);

}  // namespace torv::downloads::testing
