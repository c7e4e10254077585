/*
 * Checks how settings are read from and written to an INI file, down to the exact bytes. Each test
 * puts bytes on the host's disk, opens them through IniFile by their Windows path, and compares
 * both the values read and the bytes left behind. IniFile loads the file when constructed and
 * keeps the contents between calls, so the bytes must be in place first. The failure tests check
 * the file and the object separately, because a refused write must change neither.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/errors.h"
#include "platform/posix/posix_file_system.h"
#include "tests/fixtures/temp_folder.h"

namespace torv::settings {
namespace {
namespace fs = std::filesystem;

constexpr char kConfig[] = "C:\\Installer\\config.ini";

// Drive C: in a temporary folder, the installer in C:\Installer\.
class IniFileTest : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(root_ / "C" / "Installer"); }

  // The same file as kConfig under its host name, so the tests can prepare and inspect it without
  // the classes under test.
  fs::path NativeConfig() const { return root_ / "C" / "Installer" / "config.ini"; }
  void WriteBytes(const std::string& bytes) const {
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the bytes are on disk before anyone reads them.
    std::ofstream(NativeConfig(), std::ios::binary) << bytes;
  }
  std::optional<std::string> Bytes() const {
    std::ifstream in(NativeConfig(), std::ios::binary);
    // A missing file gives nullopt, which never equals an expected text, not even an empty one.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The order of these three matters: root_ refers into folder_, and files_ is built from root_.
  const fixtures::TempFolder folder_{"ini"};
  const fs::path& root_ = folder_.Path();
  platform::posix::PosixFileSystem files_{platform::posix::DriveMap(root_), "C:\\Installer\\"};
};

TEST_F(IniFileTest, Read) {
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file
    const char* section;
    const char* key;
    const char* value;
  };
  // A missing file, section or key reads as an empty string, the same as a key with an empty
  // value. In the last case the bytes C4 E0 are no valid UTF-8 sequence, so the text is taken as
  // Windows-1251 and gives "Данные".
  const Case cases[] = {
      {"missing file", std::nullopt, "Update", "local_date", ""},
      {"empty file", "", "Update", "local_date", ""},
      {"plain", "[Update]\r\nlocal_date=09.09.1999\r\n", "Update", "local_date", "09.09.1999"},
      {"empty value", "[Update]\r\nlocal_date=\r\n", "Update", "local_date", ""},
      {"missing key", "[Update]\r\nother=1\r\n", "Update", "local_date", ""},
      {"key of another section", "[BASE]\r\nlocal_date=1\r\n[Update]\r\n", "Update", "local_date", ""},
      {"other letter case", "[update]\r\nLOCAL_DATE=01.02.2003\r\n", "Update", "local_date", "01.02.2003"},
      {"Cyrillic names", "[Пути]\r\nБаза=C:\\a\r\n", "ПУТИ", "бАЗА", "C:\\a"},
      {"blanks around names and value", "  [ Update ]  \r\n\tlocal_date  =  09.09.1999 \t\r\n", "Update",
       "local_date", "09.09.1999"},
      {"LF line ends, no final newline", "[Update]\nlocal_date=1\nx=2", "Update", "x", "2"},
      {"first duplicate wins", "[Update]\r\nlocal_date=1\r\nlocal_date=2\r\n", "Update", "local_date", "1"},
      {"equals sign in the value", "[BASE]\r\nPATH=a=b\r\n", "BASE", "PATH", "a=b"},
      {"comment is no key", "[BASE]\r\n;PATH=old\r\n", "BASE", ";PATH", ""},
      {"byte-order mark", "\xEF\xBB\xBF[Update]\r\nlocal_date=09.09.1999\r\n", "Update", "local_date",
       "09.09.1999"},
      {"Windows-1251", "[BASE]\r\nPATH=C:\\\xC4\xE0\xED\xED\xFB\xE5\\default_cat.mdb\r\n", "BASE", "PATH",
       "C:\\Данные\\default_cat.mdb"},
  };
  for (const auto& c : cases) {
    // Clears what the previous case left; removing a file that does not exist is no error here.
    fs::remove(NativeConfig());
    if (c.bytes) WriteBytes(*c.bytes);
    const IniFile ini(files_, kConfig);
    EXPECT_EQ(ini.Read(c.section, c.key), c.value) << c.name;
  }
}

TEST_F(IniFileTest, Write) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // A changed key is rewritten in place as "name=value" without its blanks, in the file's own
  // spelling. A new key goes right after the last key of its section, ahead of comments and blank
  // lines there: "added=v" lands before "; note". A new section goes to the end after one blank
  // line, which is not doubled if the file already ends with one.
  const Case cases[] = {
      {"missing file is created", std::nullopt, "Update", "local_date", "09.09.1999",
       "[Update]\r\nlocal_date=09.09.1999\r\n"},
      {"empty file", "", "Update", "local_date", "09.09.1999", "[Update]\r\nlocal_date=09.09.1999\r\n"},
      {"overwrite keeps the position",
       "[Update]\r\nlocal_date=01.01.2000\r\nother=1\r\n\r\n[BASE]\r\nPATH=C:\\a\r\n", "Update", "local_date",
       "09.09.1999", "[Update]\r\nlocal_date=09.09.1999\r\nother=1\r\n\r\n[BASE]\r\nPATH=C:\\a\r\n"},
      {"other letter case keeps the file's spelling", "[update]\r\n  LOCAL_DATE = 01.01.2000\r\n", "Update",
       "local_date", "02.02.2002", "[update]\r\nLOCAL_DATE=02.02.2002\r\n"},
      {"new key after the last key of its section",
       "[Update]\r\nlocal_date=1\r\n; note\r\n\r\n[BASE]\r\nPATH=p\r\n", "Update", "added", "v",
       "[Update]\r\nlocal_date=1\r\nadded=v\r\n; note\r\n\r\n[BASE]\r\nPATH=p\r\n"},
      {"new key in the last section", "[Update]\r\nlocal_date=1\r\n\r\n[BASE]\r\nPATH=p\r\n\r\n", "base",
       "PATH_EXTRA", "q", "[Update]\r\nlocal_date=1\r\n\r\n[BASE]\r\nPATH=p\r\nPATH_EXTRA=q\r\n\r\n"},
      {"new key in a section without keys", "[BASE]\r\n\r\n[Update]\r\n", "BASE", "PATH", "p",
       "[BASE]\r\nPATH=p\r\n\r\n[Update]\r\n"},
      {"new section at the end", "[Update]\r\nlocal_date=1\r\n", "BASE", "PATH", "p",
       "[Update]\r\nlocal_date=1\r\n\r\n[BASE]\r\nPATH=p\r\n"},
      {"new section after a trailing blank line", "[Update]\r\nlocal_date=1\r\n\r\n", "BASE", "PATH", "p",
       "[Update]\r\nlocal_date=1\r\n\r\n[BASE]\r\nPATH=p\r\n"},
      {"LF file rewritten with CR LF", "[Update]\nlocal_date=1", "Update", "x", "2",
       "[Update]\r\nlocal_date=1\r\nx=2\r\n"},
      {"unknown lines and comments kept",
       "; made by hand\r\nstray text\r\n[Update]\r\n  odd line  \r\nlocal_date=1\r\n", "Update", "local_date",
       "2", "; made by hand\r\nstray text\r\n[Update]\r\n  odd line  \r\nlocal_date=2\r\n"},
      {"first duplicate replaced", "[Update]\r\nk=1\r\nk=2\r\n", "Update", "k", "3",
       "[Update]\r\nk=3\r\nk=2\r\n"},
      {"byte-order mark dropped", "\xEF\xBB\xBF[Update]\r\nlocal_date=1\r\n", "Update", "local_date", "2",
       "[Update]\r\nlocal_date=2\r\n"},
      {"Windows-1251 file stored as UTF-8",
       "[BASE]\r\nPATH=C:\\\xC4\xE0\xED\xED\xFB\xE5\\default_cat.mdb\r\n", "Update", "local_date",
       "09.09.1999",
       "[BASE]\r\nPATH=C:\\Данные\\default_cat.mdb\r\n\r\n[Update]\r\nlocal_date=09.09.1999\r\n"},
      {"Cyrillic value", std::nullopt, "BASE", "PATH", "C:\\Users\\Пользователь\\default_cat.mdb",
       "[BASE]\r\nPATH=C:\\Users\\Пользователь\\default_cat.mdb\r\n"},
  };
  for (const auto& c : cases) {
    fs::remove(NativeConfig());
    if (c.before) WriteBytes(*c.before);
    IniFile ini(files_, kConfig);
    ini.Write(c.section, c.key, c.value);
    // The bytes, the object that wrote them and a freshly loaded object must agree, so a change
    // kept just in memory or just on disk is noticed.
    EXPECT_EQ(Bytes(), c.after) << c.name;
    EXPECT_EQ(ini.Read(c.section, c.key), c.value) << c.name;
    EXPECT_EQ(IniFile(files_, kConfig).Read(c.section, c.key), c.value) << c.name;
  }
}

// One object makes the four writes, each building on the last. PATH_EXTRA must go back into BASE
// although Update now follows it, and the last write finds PATH despite its lower-case names
// instead of adding a second key.
TEST_F(IniFileTest, WritesFollowEachOther) {
  IniFile ini(files_, kConfig);
  ini.Write("BASE", "PATH", "C:\\first\\default_cat.mdb");
  ini.Write("Update", "local_date", "09.09.1999");
  ini.Write("BASE", "PATH_EXTRA", "C:\\first\\footprint_lookup.mdb");
  ini.Write("base", "path", "C:\\second\\default_cat.mdb");
  EXPECT_EQ(Bytes(),
            "[BASE]\r\nPATH=C:\\second\\default_cat.mdb\r\nPATH_EXTRA=C:\\first\\footprint_lookup.mdb\r\n"
            "\r\n[Update]\r\nlocal_date=09.09.1999\r\n");
  EXPECT_EQ(ini.Path(), kConfig);
}

TEST_F(IniFileTest, FailedWriteLeavesFileAndObjectAsTheyWere) {
  const std::string before = "[Update]\r\nlocal_date=01.01.2000\r\n";
  WriteBytes(before);
  // Set after WriteBytes, which could not replace the contents of a read-only file.
  files_.SetReadOnly(kConfig, true);
  IniFile ini(files_, kConfig);
  // One write changes an existing key and the other adds a section, so both kinds of change have
  // to be undone in memory.
  for (const auto& [section, key] : {std::pair{"Update", "local_date"}, std::pair{"BASE", "PATH"}}) {
    try {
      ini.Write(section, key, "new");
      ADD_FAILURE() << "no error for " << key;
    } catch (const platform::PlatformError& error) {
      // Just the path is looked for, leaving the rest of the message free.
      EXPECT_NE(std::string(error.what()).find("C:\\Installer\\config.ini"), std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(ini.Read("Update", "local_date"), "01.01.2000");
  EXPECT_EQ(ini.Read("BASE", "PATH"), "");

  // Once writable again, the next write shows none of the failed changes.
  files_.SetReadOnly(kConfig, false);
  // Writing another key stores the whole text, so a leftover "new" or [BASE] from the failed
  // writes would surface in the file now.
  ini.Write("Update", "other", "1");
  EXPECT_EQ(Bytes(), "[Update]\r\nlocal_date=01.01.2000\r\nother=1\r\n");
}

// UTF-16 text with a byte-order mark, as Notepad saves "Unicode" files.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Splits each unit by hand so the result does not depend on the host's byte order: U+0414
  // becomes 14 04 in little-endian and 04 14 in big-endian.
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Encoding, byte order and mark survive a write, unlike a Windows-1251 file, which is stored as
// UTF-8.
TEST_F(IniFileTest, Utf16FileIsReadAndWrittenBackAsUtf16) {
  for (const bool bigEndian : {false, true}) {
    WriteBytes(Utf16(u"[update]\r\nlocal_date=01.02.2003\r\n[BASE]\r\nPATH=C:\\Данные\\default_cat.mdb\r\n",
                     bigEndian));
    IniFile ini(files_, kConfig);
    EXPECT_EQ(ini.Read("Update", "local_date"), "01.02.2003") << bigEndian;
    EXPECT_EQ(ini.Read("BASE", "PATH"), "C:\\Данные\\default_cat.mdb") << bigEndian;
    ini.Write("BASE", "PATH_EXTRA", "C:\\Данные\\footprint_lookup.mdb");
    EXPECT_EQ(Bytes(),
              Utf16(u"[update]\r\nlocal_date=01.02.2003\r\n[BASE]\r\nPATH=C:\\Данные\\default_cat.mdb\r\n"
                    u"PATH_EXTRA=C:\\Данные\\footprint_lookup.mdb\r\n",
                    bigEndian))
        << bigEndian;
  }
}

// The constructor itself must throw. With no object there is nothing to call Write on, so a file
// that could not be understood cannot be replaced by a damaged copy.
TEST_F(IniFileTest, UndecodableFileFailsAndIsNeverRewritten) {
  const std::string cases[] = {
      Utf16(u"[Update]\r\nlocal_date=1\r\n", false) + "x",      // a unit cut in half
      Utf16(u"[Update]\r\nlocal_date=\xD800\r\n", false),       // a lone surrogate
      Utf16(u"[Update]\r\nlocal_date=1\r\n", false).substr(2),  // UTF-16 without its mark
      std::string("\xFF\xFE\0\0[\0\0\0U\0\0\0", 14),            // UTF-32
  };
  for (const std::string& bytes : cases) {
    WriteBytes(bytes);
    try {
      IniFile ini(files_, kConfig);
      ADD_FAILURE() << "read without an error";
    } catch (const platform::PlatformError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Не удалось прочитать файл настроек: кодировка текста не распознана.\r\n"
                "C:\\Installer\\config.ini");
    }
    EXPECT_EQ(Bytes(), bytes);
  }
}

using WriteCase = std::tuple<std::string, std::string, std::string>;  // section, key, value

// Each write must fail with exactly this message.
void ExpectEveryWriteRefused(IniFile& ini, std::span<const WriteCase> cases, const std::string& message) {
  // The caller's object is used for the whole series, so anything a refused write left in it can
  // be seen by the caller's later reads.
  for (const auto& [section, key, value] : cases) {
    try {
      ini.Write(section, key, value);
      ADD_FAILURE() << "written: " << value;
    } catch (const platform::PlatformError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST_F(IniFileTest, LineBreakInANameOrValueIsRefusedAndChangesNothing) {
  const std::string before = "[Update]\r\nlocal_date=01.01.2000\r\n";
  WriteBytes(before);
  IniFile ini(files_, kConfig);
  // Written as it stands, the first value would end its line early and add an [Update] section
  // with a date of its own. A lone CR or LF is refused too, in section and key names as well as in
  // values, even at the very end.
  const WriteCase cases[] = {
      {"BASE", "PATH", "C:\\a.mdb\r\n[Update]\r\nlocal_date=01.01.2100"},
      {"BASE", "PATH", "C:\\a.mdb\n"},
      {"BASE", "PA\rTH", "x"},
      {"BA\nSE", "PATH", "x"},
  };
  ExpectEveryWriteRefused(ini, cases,
                          "Не удалось записать в файл настроек: в имени или значении есть перевод строки.\r\n"
                          "C:\\Installer\\config.ini");
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(ini.Read("Update", "local_date"), "01.01.2000");
  EXPECT_EQ(ini.Read("BASE", "PATH"), "");
}

// A NUL byte or bytes that are not UTF-8 would make the next read refuse the
// file or read the user's other lines as Windows-1251: refused, the file as
// it was, and the user's other values read back as before.
TEST_F(IniFileTest, AValueThatIsNotTextIsRefusedAndChangesNothing) {
  // The Cyrillic path makes a wrong decoding visible: it would come back garbled if the file were
  // later taken for Windows-1251.
  const std::string before = "[BASE]\r\nPATH=C:\\Документы\\default_cat.mdb\r\n";
  WriteBytes(before);
  IniFile ini(files_, kConfig);
  const WriteCase cases[] = {
      {"BASE", "PATH_EXTRA", std::string("C:\\a\0b.mdb", 9)},
      {"BASE", "PATH_EXTRA", "C:\\\xC4\xEE\xEA.mdb"},  // Windows-1251
      {"BASE", "PATH_EXTRA", "\xED\xA0\x80"},          // a surrogate
      {"BA\xFFSE", "PATH", "x"},
  };
  ExpectEveryWriteRefused(
      ini, cases,
      "Не удалось записать в файл настроек: имя или значение не является текстом UTF-8 или "
      "содержит нулевой байт.\r\nC:\\Installer\\config.ini");
  EXPECT_EQ(Bytes(), before);
  // Reads through a new object, so the value comes from the file and not from what ini holds in
  // memory.
  EXPECT_EQ(IniFile(files_, kConfig).Read("BASE", "PATH"), "C:\\Документы\\default_cat.mdb");
}

}  // namespace
}  // namespace torv::settings
