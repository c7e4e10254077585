#pragma once

#include <string>
#include <string_view>

namespace torv::platform::odbc {

// 'text' between two 'quote' characters, a quote inside doubled, as SQL
// writes a text ('...') or a name ("..."), so the text cannot end early.
std::string QuoteSql(std::string_view text, char quote);

}  // namespace torv::platform::odbc
