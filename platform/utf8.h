#pragma once

#include <string>
#include <string_view>

namespace torv::platform::utf8 {

// Decodes the code point at 'pos' and advances 'pos'. Returns false at the
// end of the text and on an invalid or truncated sequence (pos is then left
// unchanged); nothing past the end of 'text' is read.
bool Next(std::string_view text, std::size_t& pos, char32_t& codePoint);
void Append(std::string& out, char32_t codePoint);

}  // namespace torv::platform::utf8
