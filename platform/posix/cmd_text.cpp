/*
 * Turns the text of a batch script line into expanded, split and matched pieces, keeping no state
 * between calls. Wildcard matching folds the case of both sides, decodes them to code points and
 * compares those, so "?" takes a whole Cyrillic letter and not one of its bytes. Trimmed text and
 * the rest after a first word are views into the caller's buffer, which must outlive them.
 */
#include "platform/posix/cmd_text.h"

#include <algorithm>

#include "platform/case_folding.h"
#include "platform/utf8.h"

namespace torv::platform::posix::cmd_text {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t point = 0;
    // A byte that does not decode stands for itself, and stepping past it keeps the loop moving on
    // malformed text. The cast stops bytes from 0x80 up from being sign-extended.
    if (!utf8::Next(text, pos, point)) point = static_cast<unsigned char>(text[pos++]);
    points.push_back(point);
  }
  return points;
}

bool Matches(std::u32string_view name, std::u32string_view pattern) {
  // Backtracking to the last '*' is enough for '*' and '?' patterns.
  std::size_t n = 0, p = 0, starP = std::u32string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      // The star first takes nothing; each later mismatch restarts behind it with one more
      // character given to it. With "aab" and "*ab", "b" fails against the second "a", so the star
      // takes the first "a" and the rest matches.
      starP = p++;
      starN = n;
    } else if (starP != std::u32string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string Expand(std::string_view line, const std::vector<std::string>& arguments,
                   std::string_view allArguments, const VariableLookup& variable) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out += line[i];
      continue;
    }
    if (i + 1 == line.size()) break;
    const char next = line[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '0' && next <= '9') {
      // Digits are tested before names, so "%1abc%" yields argument 1, then "abc", and the last
      // "%" is dropped.
      const std::size_t index = static_cast<std::size_t>(next - '0');
      if (index < arguments.size()) out += arguments[index];
      ++i;
    } else if (next == '*') {
      out += allArguments;
      ++i;
    } else if (const std::size_t end = line.find('%', i + 1); end != std::string_view::npos) {
      // The value is appended without another scan, so percent signs inside it stay as they are.
      if (auto value = variable(line.substr(i + 1, end - i - 1))) out += *value;
      i = end;
    }
  }
  return out;
}

std::vector<std::string> SplitScriptArguments(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (const char c : text) {
    if (IsBlank(c) && !quoted) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      continue;
    }
    if (c == '"') quoted = !quoted;
    word += c;
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted argument from no word at all: a "" b gives three words, the middle one
  // empty.
  bool inWord = false;
  bool quoted = false;
  for (const char c : text) {
    if (IsBlank(c) && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '"') {
      quoted = !quoted;
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

FirstWord SplitFirstWord(std::string_view text) {
  text = Trim(text);
  FirstWord result;
  bool quoted = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c) && !quoted) break;
    if (c == '"') {
      quoted = !quoted;
    } else {
      result.word += c;
    }
  }
  // An unclosed quote runs the word to the end of the text; i then equals the size, and the rest
  // is empty.
  result.rest = Trim(text.substr(i));
  return result;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  return Matches(CodePoints(FoldCase(name)), CodePoints(FoldCase(pattern)));
}

bool HasWildcard(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t Length(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "Да", four bytes long,
  // counts as 2.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace torv::platform::posix::cmd_text
