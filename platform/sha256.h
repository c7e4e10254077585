#pragma once

#include <string>
#include <string_view>

namespace torv::platform {

// The SHA-256 digest of 'bytes' as 64 lower-case hexadecimal digits (OpenSSL
// on POSIX, CNG on Windows). Throws PlatformError when the system's
// cryptography fails.
std::string Sha256Hex(std::string_view bytes);

}  // namespace torv::platform
