#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text rules of cmd.exe scripts, as far as our scripts use them.
namespace torv::platform::posix::cmd_text {

using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The % expansion of a script line: "%%" is "%", "%0".."%9" the script's
// arguments (quotes kept), "%*" all arguments as given, "%NAME%" the
// variable's value or nothing when it is unset, and a "%" without a partner
// is dropped.
std::string Expand(std::string_view line, const std::vector<std::string>& arguments,
                   std::string_view allArguments, const VariableLookup& variable);

// The arguments of a script (%1...): words split at blanks outside quotes,
// with their quotes.
std::vector<std::string> SplitScriptArguments(std::string_view text);

// A program's arguments. Each Windows program splits its command line itself;
// the programs our scripts start (7-Zip, the installer) do it as 7-Zip does:
// a double quote toggles quoting and is dropped, and nothing escapes it, so
// -o"C:\Models\" is -oC:\Models\ (CommandLineToArgvW would read the \" as a
// literal quote and swallow the rest of the line).
std::vector<std::string> SplitCommandLine(std::string_view text);

// The first word of a command line, unquoted, and the text after it.
struct FirstWord {
  std::string word;
  std::string_view rest;
};
FirstWord SplitFirstWord(std::string_view text);

// Whether a file name matches a pattern with '*' and '?', ignoring letter
// case; "*.*" matches every name, as on Windows.
bool MatchesWildcard(std::string_view name, std::string_view pattern);
bool HasWildcard(std::string_view pattern);

std::string_view Trim(std::string_view text);

// The number of characters of a UTF-8 text, as cmd counts a line's length.
std::size_t Length(std::string_view text);

}  // namespace torv::platform::posix::cmd_text
