#pragma once

#include <memory>

#include "platform/curl/curl_handle.h"
#include "platform/curl/trust_store.h"
#include "platform/network.h"

namespace torv::platform::curl {

// What the clients of one network with the same extra authorities share: the
// trust store, and the kept-alive connections, which were verified against
// that store and so never serve a client that trusts less.
struct ClientCommons {
  explicit ClientCommons(std::string extraCaPem) : trust(std::move(extraCaPem)) {}
  TrustStore trust;
  ShareHandle connections = NewConnectionShare();
};

// An HTTP/1.1 client on a fresh libcurl easy handle per request; TLS through
// OpenSSL with the chain and the host name verified.
class CurlHttpClient : public HttpClient {
 public:
  // 'commons' holds the authorities of settings.extraCaPem.
  CurlHttpClient(HttpSettings settings, std::shared_ptr<ClientCommons> commons)
      : settings_(std::move(settings)), commons_(std::move(commons)) {}
  HttpOutcome Send(const HttpRequest& request, const HttpReceivers& receivers) override;

 private:
  HttpSettings settings_;
  std::shared_ptr<ClientCommons> commons_;
};

}  // namespace torv::platform::curl
