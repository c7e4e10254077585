#include "tests/downloads/scripted_https_server.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace torv::downloads::testing {

ScriptedHttpsServer::ScriptedHttpsServer(const TestCa& ca, Script script) : script_(std::move(script)) {
  const CertificateFiles certificate = ca.IssueServer("localhost");
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr ||
      SSL_CTX_use_certificate_chain_file(context, certificate.certificate.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, certificate.key.c_str(), SSL_FILETYPE_PEM) != 1) {
    SSL_CTX_free(context);
    throw std::runtime_error("cannot load the scripted server's certificate");
  }
  thread_ = std::thread([this, context] {
    Serve(context);
    SSL_CTX_free(context);
  });
}

ScriptedHttpsServer::~ScriptedHttpsServer() {
  stopping_ = true;
  thread_.join();
}

std::vector<std::string> ScriptedHttpsServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ScriptedHttpsServer::Serve(void* sslContext) {
  auto* context = static_cast<SSL_CTX*>(sslContext);
  while (!stopping_) {
    const int listener = static_cast<int>(listener_.Native());
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, connection);
    if (SSL_accept(ssl) == 1) {
      std::string head;
      char buffer[4096];
      while (head.find("\r\n\r\n") == std::string::npos) {
        const int got = SSL_read(ssl, buffer, sizeof buffer);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
      }
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
      }
      const std::string answer = script_(head);
      std::size_t sent = 0;
      while (sent < answer.size()) {
        const int wrote = SSL_write(ssl, answer.data() + sent, static_cast<int>(answer.size() - sent));
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
      }
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::close(connection);
  }
}

}  // namespace torv::downloads::testing
