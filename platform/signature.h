#pragma once

#include <memory>
#include <string_view>

namespace torv::platform {

// Checks detached ECDSA P-256 signatures over SHA-256.
class SignatureVerifier {
 public:
  virtual ~SignatureVerifier() = default;
  // True only when 'signature' (DER, as "openssl dgst -sha256 -sign" writes
  // it) is the signature of 'message' by the key 'publicKeyPem' (a PEM
  // "PUBLIC KEY" block of an ECDSA P-256 key). Throws PlatformError when the
  // key is not such a key.
  virtual bool Verify(std::string_view publicKeyPem, std::string_view message,
                      std::string_view signature) const = 0;
};

// The verifier of this build: OpenSSL on POSIX, CNG (ECDSA P-256 over
// SHA-256, DER signatures) on Windows.
std::unique_ptr<SignatureVerifier> CreateSignatureVerifier();

}  // namespace torv::platform
