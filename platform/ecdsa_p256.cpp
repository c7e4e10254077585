#include "platform/ecdsa_p256.h"

namespace torv::platform {
namespace {

// SEQUENCE { SEQUENCE { OID id-ecPublicKey, OID prime256v1 }, BIT STRING
// (no unused bits) holding 0x04 (uncompressed) }: everything before X.
constexpr std::string_view kP256KeyPrefix(
    "\x30\x59\x30\x13\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x08\x2a\x86\x48\xce\x3d\x03\x01\x07\x03\x42\x00"
    "\x04",
    27);

// Reads one DER element of 'tag' with a short-form length from the front of
// 'der'; its contents, or none.
std::optional<std::string_view> TakeElement(std::string_view& der, unsigned char tag) {
  if (der.size() < 2 || static_cast<unsigned char>(der[0]) != tag) return std::nullopt;
  const auto length = static_cast<unsigned char>(der[1]);
  if (length >= 0x80 || der.size() - 2 < length) return std::nullopt;
  const std::string_view contents = der.substr(2, length);
  der.remove_prefix(2 + length);
  return contents;
}

// A positive INTEGER's minimal DER contents as 32 big-endian bytes.
std::optional<std::string> Coordinate(std::string_view integer) {
  if (integer.empty() || (static_cast<unsigned char>(integer[0]) & 0x80) != 0) return std::nullopt;
  if (integer[0] == '\0') {
    // A leading zero only where the next byte would read as a sign.
    if (integer.size() == 1 || (static_cast<unsigned char>(integer[1]) & 0x80) == 0) return std::nullopt;
    integer.remove_prefix(1);
  }
  if (integer.size() > kP256CoordinateSize) return std::nullopt;
  return std::string(kP256CoordinateSize - integer.size(), '\0') + std::string(integer);
}

}  // namespace

std::optional<std::string> P256PublicPoint(std::string_view subjectPublicKeyInfo) {
  if (subjectPublicKeyInfo.size() != kP256KeyPrefix.size() + 2 * kP256CoordinateSize ||
      !subjectPublicKeyInfo.starts_with(kP256KeyPrefix))
    return std::nullopt;
  return std::string(subjectPublicKeyInfo.substr(kP256KeyPrefix.size()));
}

std::optional<std::string> P256RawSignature(std::string_view der) {
  auto sequence = TakeElement(der, 0x30);
  if (!sequence || !der.empty()) return std::nullopt;
  const auto r = TakeElement(*sequence, 0x02);
  const auto s = TakeElement(*sequence, 0x02);
  if (!r || !s || !sequence->empty()) return std::nullopt;
  const auto rBytes = Coordinate(*r);
  const auto sBytes = Coordinate(*s);
  if (!rBytes || !sBytes) return std::nullopt;
  return *rBytes + *sBytes;
}

}  // namespace torv::platform
