#pragma once

#include <openssl/ssl.h>

#include <string>

#include "platform/openssl/openssl_handles.h"

namespace torv::platform::curl {

// The certificate authorities that the clients of one network trust: the
// system's, as libcurl loads them for the first client, plus the extra ones.
// Loading the system's store costs more than a TLS handshake on loopback, and
// every piece of a download is a fresh client, so it is loaded once.
class TrustStore {
 public:
  explicit TrustStore(std::string extraCaPem) : extraCaPem_(std::move(extraCaPem)) {}

  // Whether a client may skip loading the system's store.
  bool Loaded() const { return store_.Valid(); }
  // Puts the store into a client's TLS context: the kept one, or else the one
  // libcurl just loaded there, with the extra authorities added, to be kept.
  bool Apply(SSL_CTX* context);

 private:
  std::string extraCaPem_;
  openssl::CertificateStore store_;
};

}  // namespace torv::platform::curl
