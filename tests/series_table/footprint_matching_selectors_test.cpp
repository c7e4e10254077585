/*
 * Checks the selector kinds, which cut a short piece out of a description, and the two readers
 * that turn such a piece into a number. ComputeSelector is given each description in both
 * encodings and must count characters, not bytes. The readers return an empty optional for text
 * that is no number, which the {} entries stand for.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalog/series/footprint_matching_selectors.h"
#include "platform/text_encoding.h"

namespace torv::catalog {
namespace {

struct SelectorCase {
  SelectorKind kind;
  int count;
  std::string description;
  std::string expected;
};

// Each case runs on Windows-1251 bytes and on UTF-8 text: positions count
// characters in both, so Cyrillic letters must not shift the result.
TEST(FootprintSelectorsTest, ComputesEachKindInBothEncodings) {
  using K = SelectorKind;
  // In ВА88-35-MTU3P the second hyphen is character 8, so the piece starts at 8 + 5 = 13, the P.
  // With a count of 2 the text ends there and just P comes back; a start past the end gives an
  // empty text.
  const SelectorCase cases[] = {
      {K::kPairAfterFirstHyphen, 0, "ВА57-35-3", "35"},
      {K::kPairAfterFirstHyphen, 0, "ВА5735", "ВА"},  // no hyphen: the first two
      {K::kPairAfterFirstHyphen, 0, "ВА57-3", "3"},
      {K::kPairAfterFirstHyphen, 0, "ВА57-", ""},
      // 5 places after the second hyphen: the 13th character here.
      {K::kCharsAfterSecondHyphen, 1, "ВА88-35-MTU3P", "P"},
      {K::kCharsAfterSecondHyphen, 2, "ВР32-35-MTU31B", "1B"},
      {K::kCharsAfterSecondHyphen, 1, "ЖЗИКЛМН", "Л"},   // no hyphen: position 5
      {K::kCharsAfterSecondHyphen, 1, "ЖЗ-ИКЛМН", "Л"},  // one hyphen, deleted first
      {K::kCharsAfterSecondHyphen, 2, "ВА88-35-MT", ""},
      {K::kCharsAfterSecondHyphen, 2, "ВА88-35-MTU3P", "P"},
      {K::kThirteenthChar, 0, "ПН2-250-gG-0Ж", "Ж"},
      {K::kThirteenthChar, 0, "ПН2-250", ""},
      {K::kFifthHyphenField, 0, "ОПН-П1-10-УХЛ1-0,4-x", "0,4"},
      {K::kFifthHyphenField, 0, "ОПН-П1-10-УХЛ1-0,4", "0,4"},
      {K::kFifthHyphenField, 0, "А-Б-В", "В"},  // missing hyphens change nothing
      {K::kFifthHyphenField, 0, "АБВ", "АБВ"},
      {K::kNumberBeforeSlash, 0, "КТ-1-160/5-0,5", "160"},
      {K::kNumberBeforeSlash, 0, "КТ-1-160", "160"},
      {K::kNumberBeforeSlash, 0, "КТ160/5", "КТ160"},
  };
  for (const SelectorCase& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(ComputeSelector(c.kind, c.count, c.description, RowEncoding::kUtf8), c.expected);
    // The expected text is converted too, since the selector comes back in the encoding of the
    // row.
    EXPECT_EQ(ComputeSelector(c.kind, c.count, platform::Utf8ToWindows1251(c.description),
                              RowEncoding::kWindows1251),
              platform::Utf8ToWindows1251(c.expected));
  }
}

TEST(FootprintSelectorsTest, ReadsIntegersAsTheSystemDoes) {
  // A leading blank is accepted and a trailing one is not, and a number too large for long long is
  // refused instead of wrapping.
  const std::pair<std::string, std::optional<long long>> cases[] = {
      {"160", 160}, {" 42", 42}, {"-7", -7},  {"+7", 7},   {"42 ", {}},
      {"", {}},     {"4a", {}},  {"+-1", {}}, {"1,5", {}}, {"99999999999999999999", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReadInteger(text), expected) << text;
}

TEST(FootprintSelectorsTest, ReadsDecimalsWithTheUsersSeparatorOnly) {
  // Unlike integers, decimals may have blanks on both sides, and digits may be missing on one side
  // of the separator but not on both. The other separator is refused, so 1.5 is no number under a
  // comma.
  const std::tuple<std::string, std::string, std::optional<double>> cases[] = {
      {"0,4", ",", 0.4}, {" 10 ", ",", 10.0}, {"-1,5e2", ",", -150.0}, {"5,", ",", 5.0}, {",5", ",", 0.5},
      {"1.5", ",", {}},  {",", ",", {}},      {"1,2,3", ",", {}},      {"", ",", {}},    {"УХЛ", ",", {}},
      {"1e", ",", {}},   {"1.5", ".", 1.5},   {"1,5", ".", {}},
  };
  for (const auto& [text, separator, expected] : cases)
    EXPECT_EQ(ReadDecimal(text, separator), expected) << text << " with " << separator;
}

}  // namespace
}  // namespace torv::catalog
