#pragma once

#include <string>
#include <string_view>

namespace torv::platform {

// 'bytes' as lower-case hexadecimal digits, two for each byte.
inline std::string HexDigits(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    text += kDigits[value >> 4];
    text += kDigits[value & 0xF];
  }
  return text;
}

}  // namespace torv::platform
