#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torv::platform {

// Windows-1251 <-> UTF-8. The unassigned byte 0x98 maps to U+0098 and back,
// so every byte round-trips.
std::string Windows1251ToUtf8(std::string_view bytes);
// Throws EncodingError naming the first character that has no Windows-1251
// byte, or invalid UTF-8.
std::string Utf8ToWindows1251(std::string_view utf8);
// Like Utf8ToWindows1251, but writes '?' for what cannot be represented.
std::string Utf8ToWindows1251Lossy(std::string_view utf8);
bool IsValidUtf8(std::string_view bytes);
// Decodes UTF-8 (a leading byte-order mark skipped) when the bytes are valid
// UTF-8, Windows-1251 otherwise.
std::string DecodeUtf8OrWindows1251(std::string_view bytes);

// How a text file was encoded, so that it can be written back alike.
enum class TextFileEncoding { kUtf8, kUtf16LittleEndian, kUtf16BigEndian };
struct TextFile {
  std::string text;  // UTF-8
  TextFileEncoding encoding = TextFileEncoding::kUtf8;
};
// UTF-16 when the bytes start with its byte-order mark, else as
// DecodeUtf8OrWindows1251 (read as kUtf8). nullopt when the bytes hold no
// such text: UTF-16 cut in half or with a lone surrogate, or a NUL
// character (UTF-16 or UTF-32 without its mark).
std::optional<TextFile> DecodeTextFile(std::string_view bytes);
// The bytes of a UTF-8 text in 'encoding': UTF-16 with its byte-order mark,
// UTF-8 without one.
std::string EncodeTextFile(std::string_view utf8, TextFileEncoding encoding);

}  // namespace torv::platform
