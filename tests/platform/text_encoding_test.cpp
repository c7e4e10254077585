/*
 * Checks the UTF-8 decoder's bounds and the conversions between Windows-1251 and UTF-8. The strict
 * conversion throws EncodingError with a message naming the trouble, the lossy one writes a
 * question mark instead, and DecodeUtf8OrWindows1251 picks the encoding from the bytes. The byte
 * table is compared with iconv, so an error made the same way in both directions does not pass as
 * a round trip.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/errors.h"
#include "platform/utf8.h"

namespace torv::platform {
namespace {

// glibc's converter, an independent reference for the Windows-1251 table.
std::string IconvCp1251ToUtf8(const std::string& bytes) {
  iconv_t converter = iconv_open("UTF-8", "CP1251");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  std::string in = bytes;
  // Room for the single bytes passed here; a result over 16 bytes makes iconv fail, and the helper
  // throws.
  std::string out(16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  // Closed before the result is tested, so the throw below does not leak the converter.
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv");
  out.resize(out.size() - outLeft);
  return out;
}

// The decoder reads only inside its view, however the caller steps: a view
// cut out of a longer text must not see the bytes after it.
TEST(Utf8Test, NextStaysInsideItsText) {
  // Ж takes bytes 4 and 5, € bytes 6 to 8. Case {5, 4} therefore ends after the first byte of Ж,
  // and {7, 6} and {8, 6} leave one or two of the three bytes of €.
  const std::string buffer = "+[1]\xD0\x96\xE2\x82\xAC";
  struct Case {
    std::size_t size;
    std::size_t pos;
  };
  // At the end, and at a sequence cut by the end of the view.
  for (const Case c : {Case{2, 2}, Case{4, 4}, Case{5, 4}, Case{7, 6}, Case{8, 6}, Case{0, 0}}) {
    const std::string_view text(buffer.data(), c.size);
    std::size_t pos = c.pos;
    char32_t cp = U'x';
    EXPECT_FALSE(utf8::Next(text, pos, cp)) << c.size << " " << c.pos;
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(cp, U'x');
  }
  std::size_t pos = 4;
  char32_t cp = 0;
  ASSERT_TRUE(utf8::Next(std::string_view(buffer.data(), 6), pos, cp));
  EXPECT_EQ(cp, U'Ж');
  EXPECT_EQ(pos, 6u);
}

TEST(TextEncodingTest, EveryByteRoundTripsAndMatchesIconv) {
  // An int counter, since an 8-bit one could never exceed 0xFF and the loop would not end.
  for (int value = 0; value <= 0xFF; ++value) {
    const std::string byte(1, static_cast<char>(value));
    const std::string utf8 = Windows1251ToUtf8(byte);
    EXPECT_EQ(Utf8ToWindows1251(utf8), byte) << value;
    if (value == 0x98) {
      EXPECT_EQ(utf8, "\xC2\x98");  // unassigned: U+0098
    } else {
      EXPECT_EQ(utf8, IconvCp1251ToUtf8(byte)) << value;
    }
  }
  EXPECT_EQ(Windows1251ToUtf8("\xCF\xF3\xF2\xFC \xB9 \xA8\xB8 \x88"), "Путь № Ёё €");
}

TEST(TextEncodingTest, UnrepresentableCharacterIsAnError) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"Файл ä.txt", "Символ \"ä\" (U+00E4) не представим в кодировке Windows-1251: Файл ä.txt"},
      {"C:\\中\\a", "Символ \"中\" (U+4E2D) не представим в кодировке Windows-1251: C:\\中\\a"},
      {"😀", "Символ \"😀\" (U+1F600) не представим в кодировке Windows-1251: 😀"},
  };
  for (const auto& c : cases) {
    try {
      Utf8ToWindows1251(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EncodingError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  try {
    Utf8ToWindows1251("путь\xFF\xFEконец");
    ADD_FAILURE() << "no error for invalid UTF-8";
  } catch (const EncodingError& error) {
    EXPECT_STREQ(error.what(), "Текст не является текстом UTF-8 после «путь»");
  }
}

TEST(TextEncodingTest, LossyWritesQuestionMarks) {
  EXPECT_EQ(Utf8ToWindows1251Lossy("a€ä中б😀"), "a\x88??\xE1?");
  // The literal is split because b is a hex digit and would otherwise join the \xFF escape.
  EXPECT_EQ(Utf8ToWindows1251Lossy("a\xFF"
                                   "b"),
            "a?b");
}

TEST(TextEncodingTest, DecodeUtf8OrWindows1251) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // EF F3 is not valid UTF-8, because EF needs a continuation byte after it, so those bytes are
  // read as Windows-1251. A leading byte order mark is dropped.
  const Case cases[] = {
      {"\xEF\xBB\xBF[Update]\r\nlocal_date=09.09.1999", "[Update]\r\nlocal_date=09.09.1999"},
      {"\xEF\xBB\xBFпуть", "путь"},
      {"путь", "путь"},
      {"\xEF\xF3\xF2\xFC", "путь"},
      {"C:\\\xC4\xE0\xED\xED\xFB\xE5", "C:\\Данные"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8OrWindows1251(c.bytes), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace torv::platform
