#include "platform/case_folding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>

#include "platform/text_encoding.h"
#include "platform/utf8.h"

namespace torv::platform {
namespace {

std::string Utf8(char32_t cp) {
  std::string out;
  utf8::Append(out, cp);
  return out;
}

TEST(CaseFoldingTest, CyrillicAndLatin) {
  EXPECT_EQ(FoldCase("ЁЖИК Ґ Ї"), "ёжик ґ ї");
  EXPECT_EQ(UpperCase("ёжик ґ ї"), "ЁЖИК Ґ Ї");
  EXPECT_EQ(FoldCase("C:\\Program Files\\ЎЈЉЊЋЏЅІЄЂЃЌ"), "c:\\program files\\ўјљњћџѕієђѓќ");
  EXPECT_EQ(UpperCase("default_cat.mdb №1"), "DEFAULT_CAT.MDB №1");
  EXPECT_EQ(FoldCase("a\xFF"
                     "B"),
            "a\xFF"
            "b");  // not UTF-8: carried through
}

// glibc's towlower/towupper in the Russian locale are an independent
// reference for every character of Windows-1251.
TEST(CaseFoldingTest, MatchesGlibcForWindows1251) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "ru_RU.UTF-8"), nullptr);
  for (int value = 0; value <= 0xFF; ++value) {
    const std::string character = Windows1251ToUtf8(std::string(1, static_cast<char>(value)));
    std::size_t pos = 0;
    char32_t cp = 0;
    ASSERT_TRUE(utf8::Next(character, pos, cp));
    EXPECT_EQ(FoldCase(character), Utf8(std::towlower(cp))) << value;
    // The micro sign's capital, Greek Mu, is outside Windows-1251.
    if (cp != U'µ') {
      EXPECT_EQ(UpperCase(character), Utf8(std::towupper(cp))) << value;
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(CaseFoldingTest, EqualsIgnoreCase) {
  EXPECT_TRUE(EqualsIgnoreCase("[update]", "[UPDATE]"));
  EXPECT_TRUE(EqualsIgnoreCase("Путь_Базы", "пУТЬ_бАЗЫ"));
  EXPECT_TRUE(EqualsIgnoreCase("Ёлка", "ёЛКА"));
  EXPECT_FALSE(EqualsIgnoreCase("Ёлка", "Елка"));
  EXPECT_FALSE(EqualsIgnoreCase("path", "path "));
  EXPECT_FALSE(EqualsIgnoreCase("I", "І"));  // Latin I and Cyrillic І differ
}

}  // namespace
}  // namespace torv::platform
