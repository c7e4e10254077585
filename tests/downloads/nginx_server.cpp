#include "tests/downloads/nginx_server.h"

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace torv::downloads::testing {
namespace {

std::string Config(const std::filesystem::path& folder, const std::filesystem::path& root,
                   const CertificateFiles& certificate, int port) {
  const std::string dir = folder.string();
  std::ostringstream config;
  config << "daemon off;\nworker_processes 1;\n"
         << (::geteuid() == 0 ? "user root;\n" : "") << "pid " << dir << "/nginx.pid;\n"
         << "error_log " << dir << "/error.log;\n"
         << "events { worker_connections 64; }\n"
         << "http {\n"
         << "  log_format requests '$request_method $uri \"$http_range\" $status \"$http_user_agent\" "
            "\"$http_connection\" $connection';\n"
         << "  access_log " << dir << "/access.log requests;\n"
         << "  client_body_temp_path " << dir << "/body;\n"
         << "  server_tokens off;\n  etag off;\n  types {}\n  default_type application/octet-stream;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port << " ssl;\n    server_name localhost;\n"
         << "    ssl_certificate " << certificate.certificate.string() << ";\n"
         << "    ssl_certificate_key " << certificate.key.string() << ";\n"
         << "    root " << root.string() << ";\n"
         << "  }\n}\n";
  return config.str();
}

}  // namespace

NginxServer::NginxServer(const TestCa& ca, std::filesystem::path root) : root_(std::move(root)) {
  std::filesystem::create_directories(root_);
  const CertificateFiles certificate = ca.IssueServer("localhost");
  port_ = FreePort();
  const auto config = folder_.Path() / "nginx.conf";
  WriteHostFile(config, Config(folder_.Path(), root_, certificate, port_));
  process_.emplace(std::vector<std::string>{"nginx", "-p", folder_.Path().string(), "-c", config.string(),
                                            "-e", (folder_.Path() / "error.log").string()},
                   port_, [this] { return ReadHostFile(folder_.Path() / "error.log"); });
}

std::vector<LoggedRequest> NginxServer::Requests(std::size_t atLeast) const {
  std::vector<LoggedRequest> requests;
  for (int attempt = 0; attempt < 200; ++attempt) {
    requests.clear();
    std::istringstream log(std::filesystem::exists(folder_.Path() / "access.log")
                               ? ReadHostFile(folder_.Path() / "access.log")
                               : std::string());
    for (std::string line; std::getline(log, line);) {
      LoggedRequest request;
      std::istringstream fields(line);
      fields >> request.method >> request.uri;
      const auto quoted = [&fields] {
        std::string text;
        fields >> std::ws;
        fields.get();  // the opening quote
        std::getline(fields, text, '"');
        return text;
      };
      request.range = quoted();
      fields >> request.status;
      request.userAgent = quoted();
      request.connection = quoted();
      fields >> request.connectionNumber;
      requests.push_back(request);
    }
    if (requests.size() >= atLeast) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return requests;
}

}  // namespace torv::downloads::testing
