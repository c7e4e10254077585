#pragma once

#include <string>

namespace torv::downloads {

// The address of a file on the download server; 'server' is the host,
// optionally with ":port".
inline std::string ServerUrl(const std::string& server, const std::string& path) {
  return "https://" + server + path;
}

// The host part of the server setting, for services on ports of their own:
// "host:port" gives "host"; an IPv6 address keeps or gets its brackets.
inline std::string ServerHost(const std::string& server) {
  if (server.starts_with("[")) {
    const auto close = server.find(']');
    return close == std::string::npos ? server : server.substr(0, close + 1);
  }
  const auto colon = server.find(':');
  if (colon == std::string::npos) return server;
  if (server.find(':', colon + 1) != std::string::npos) return "[" + server + "]";
  return server.substr(0, colon);
}

}  // namespace torv::downloads
