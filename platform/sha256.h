#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace torv::platform {

// A SHA-256 digest taken over bytes that come in pieces, so that a file is
// hashed as it arrives and never held whole (OpenSSL on POSIX, CNG on
// Windows). Throws PlatformError when the system's cryptography fails.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(std::string_view bytes);
  // The digest of everything given, as 64 lower-case hexadecimal digits;
  // the object takes no more bytes after it.
  std::string HexDigest();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The SHA-256 digest of 'bytes' as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace torv::platform
