#pragma once

#include <string>
#include <string_view>

namespace torv::platform {

// UTF-8 <-> UTF-16, the text of the wide-char ODBC calls (SQLWCHAR is two
// bytes under both unixODBC and Windows) and of "Unicode" text files.
// Invalid UTF-8 throws EncodingError.
std::u16string Utf8ToUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// Every surrogate is one of a pair.
bool IsValidUtf16(std::u16string_view utf16);

}  // namespace torv::platform
