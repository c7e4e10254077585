#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torv::platform {

// Bytes of one coordinate, and of r or s, on the curve P-256.
inline constexpr std::size_t kP256CoordinateSize = 32;

// X followed by Y of the key in a DER SubjectPublicKeyInfo of an EC key on
// P-256 with an uncompressed point, as "openssl ec -pubout" writes it. None
// for any other key or a damaged one.
std::optional<std::string> P256PublicPoint(std::string_view subjectPublicKeyInfo);

// r followed by s, each left-padded to 32 bytes, of a DER ECDSA signature
// (SEQUENCE of two INTEGERs, as "openssl dgst -sign" writes it). None unless
// the encoding is strict DER with two positive numbers that fit P-256.
std::optional<std::string> P256RawSignature(std::string_view der);

}  // namespace torv::platform
