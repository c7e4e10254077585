/*
 * Checks how the series table loader turns JSON into sections, entries and condition trees, and
 * which message it gives for each fault. Small tables are built as text by Table, with a known
 * good entry filling the section that is not under test, and go straight to ParseSeriesTable. The
 * last test goes through LoadSeriesTable and a file system rooted in a temporary folder. Messages
 * are compared with their full Russian text wherever the loader words them itself, so rewording
 * one in the loader means changing it here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/series/series_table_loader.h"
#include "platform/errors.h"
#include "platform/posix/posix_file_system.h"

namespace torv::catalog {
namespace {

// A valid table with 'main' and 'update' as the sections' entry lists.
std::string Table(const std::string& main, const std::string& update) {
  // The lists are pasted in as they are: the caller writes the commas between entries, and an
  // empty string gives an empty section.
  return R"({"format": 1, "main": [)" + main + R"(], "update_oct_2018": [)" + update + "]}";
}

// A small entry that the loader accepts. It keeps the other section from being empty, which would
// be a fault of its own.
const std::string kValue =
    R"({"when": {"description_contains": "КМИ-"}, "catalog": true, "description": "Контактор"})";

TEST(SeriesTableLoaderTest, ReadsSectionsEntriesAndConditions) {
  // In both sections the selector entry stands before the entry that tests it, because a condition
  // may use only a selector that an earlier entry computes.
  const SeriesTable table = ParseSeriesTable(
      Table(R"({"when": {"description_contains": "ВА88-"}, "selector": "pole",
                "kind": "CharsAfterSecondHyphen", "n": 2},
              {"when": {"all": [{"any": [{"type_contains": "3P"}, {"catalog_equals": " X "}]},
                                {"not": {"miscellaneous1_contains": "IP54"}},
                                {"selector": "pole", "equals": ""}]},
               "block": "ТОРВ/CB-CIRCUIT BREAKERS/ВА88_35"})",
            R"({"when": {"description_contains": "ОПН-"}, "selector": "kv", "kind": "FifthHyphenField"},
               {"when": {"selector": "kv", "between": [0.4, 10]}, "catalog": true,
                "description": "", "block": ""})"),
      "series.json");

  // Fatal on a mismatch, because the lines below index both sections.
  ASSERT_EQ(table.sections.size(), 2u);
  EXPECT_EQ(table.sections[0].name, "main");
  EXPECT_EQ(table.sections[1].name, "update_oct_2018");

  const SeriesEntry& selector = table.sections[0].entries[0];
  EXPECT_TRUE(selector.isSelector);
  EXPECT_EQ(selector.selector, "pole");
  EXPECT_EQ(selector.selectorKind, SelectorKind::kCharsAfterSecondHyphen);
  EXPECT_EQ(selector.count, 2);
  EXPECT_EQ(selector.condition.kind, Condition::Kind::kContains);
  EXPECT_EQ(selector.condition.text, "ВА88-");

  const SeriesEntry& blockOnly = table.sections[0].entries[1];
  EXPECT_FALSE(blockOnly.isSelector);
  EXPECT_FALSE(blockOnly.setsCatalog);
  // An absent description leaves the optional without a value. The last entry of the table shows
  // the other case, where "" is a value that happens to be empty.
  EXPECT_FALSE(blockOnly.description.has_value());
  EXPECT_EQ(blockOnly.blockName, "ТОРВ/CB-CIRCUIT BREAKERS/ВА88_35");
  const Condition& all = blockOnly.condition;
  ASSERT_EQ(all.kind, Condition::Kind::kAll);
  ASSERT_EQ(all.operands.size(), 3u);
  EXPECT_EQ(all.operands[0].kind, Condition::Kind::kAny);
  EXPECT_EQ(all.operands[0].operands[0].field, SourceField::kType);
  EXPECT_EQ(all.operands[0].operands[1].kind, Condition::Kind::kCatalogEquals);
  // The blanks around X must survive, so the loader may not trim the texts of conditions.
  EXPECT_EQ(all.operands[0].operands[1].text, " X ");
  EXPECT_EQ(all.operands[1].kind, Condition::Kind::kNot);
  EXPECT_EQ(all.operands[1].operands[0].field, SourceField::kMiscellaneous1);
  EXPECT_EQ(all.operands[2].kind, Condition::Kind::kSelectorEquals);
  // Comparing a selector with the empty string is a valid test, not a missing value.
  EXPECT_EQ(all.operands[2].text, "");

  const SeriesEntry& empty = table.sections[1].entries[1];
  EXPECT_TRUE(empty.setsCatalog);
  EXPECT_EQ(empty.description, "");
  EXPECT_EQ(empty.blockName, "");
  EXPECT_EQ(empty.condition.kind, Condition::Kind::kSelectorRange);
  // Exact comparison works because the JSON text 0.4 and the literal here round to the same
  // double. The upper bound is written as the integer 10 in the JSON, so both number forms are
  // accepted.
  EXPECT_EQ(empty.condition.lower, 0.4);
  EXPECT_EQ(empty.condition.upper, 10);
}

// One faulty table and the whole message it must produce.
struct Malformed {
  const char* fault;
  std::string json;
  std::string message;
};

// An entry whose condition is 'nots' times "not" around a description test.
std::string NestedEntry(int nots) {
  // Built from the inside out: each pass wraps the text so far in one more "not". With nots = 2
  // the result is three levels deep, the two "not" and the description test inside them.
  std::string condition = R"({"description_contains": "a"})";
  for (int i = 0; i < nots; ++i) condition = R"({"not": )" + condition + "}";
  return R"({"when": )" + condition + R"(, "catalog": true})";
}

// Conditions nest at most 64 levels deep, so that checking one never runs
// out of a 1 MB stack (the Windows main thread's).
TEST(SeriesTableLoaderTest, ConditionsNestAtMost64Levels) {
  // The innermost test is a level too: 63 times "not" makes 64 levels and is accepted, 64 times
  // makes 65 and is refused. The run with 2000 shows that far deeper input ends in the same
  // message.
  EXPECT_NO_THROW(ParseSeriesTable(Table(kValue, NestedEntry(63)), "series.json"));
  for (const int nots : {64, 2000}) {
    try {
      ParseSeriesTable(Table(NestedEntry(nots), kValue), "series.json");
      ADD_FAILURE() << nots << " accepted";
    } catch (const SeriesTableError& error) {
      EXPECT_STREQ(error.what(),
                   "Ошибка в таблице серий «series.json»: раздел «main», запись 1: условия вложены "
                   "глубже 64 уровней");
    }
  }
}

// Each table must be refused with exactly the expected text. Entries are numbered from 1 within
// their section, so a fault in the second entry of main is reported as "запись 2".
TEST(SeriesTableLoaderTest, RejectsEachFaultNamingTheEntry) {
  const std::string lead = "Ошибка в таблице серий «series.json»: ";
  // Some tables have more than one fault and so fix the order of the checks. The one with "extra"
  // also lacks a section and has an empty one, yet the unknown field is reported; with format 2
  // the version is reported before the empty sections. The range cases compute the selector in
  // main and test it in the second section, so selectors carry over from one section to the next.
  const Malformed cases[] = {
      {"unknown top-level field", R"({"format": 1, "main": [], "extra": 1})",
       lead + "неизвестное поле «extra»"},
      {"unknown format", R"({"format": 2, "main": [], "update_oct_2018": []})",
       lead + "неизвестная версия формата 2 (ожидается 1)"},
      {"missing section", R"({"format": 1, "main": [)" + kValue + "]}",
       lead + "нет раздела «update_oct_2018»"},
      {"empty section", Table(kValue, ""), lead + "раздел «update_oct_2018»: раздел пуст"},
      {"unknown entry field",
       Table(kValue + R"(, {"when": {"description_contains": "a"}, "catalog": true, "colour": "red"})",
             kValue),
       lead + "раздел «main», запись 2: неизвестное поле «colour»"},
      {"entry without condition", Table(kValue, R"({"catalog": true})"),
       lead + "раздел «update_oct_2018», запись 1: нет поля «when»"},
      {"value entry that sets nothing",
       Table(kValue, R"({"when": {"description_contains": "a"}, "catalog": false})"),
       lead + "раздел «update_oct_2018», запись 1: запись ничего не задаёт (нет «catalog», "
              "«description» или «block»)"},
      {"unknown selector kind",
       Table(R"({"when": {"description_contains": "a"}, "selector": "s", "kind": "SixthChar"})", kValue),
       lead + "раздел «main», запись 1: неизвестный вид селектора «SixthChar»"},
      {"missing n",
       Table(R"({"when": {"description_contains": "a"}, "selector": "s",
                 "kind": "CharsAfterSecondHyphen"})",
             kValue),
       lead + "раздел «main», запись 1: нет поля «n»"},
      {"n on a kind without it",
       Table(R"({"when": {"description_contains": "a"}, "selector": "s", "kind": "ThirteenthChar",
                 "n": 1})",
             kValue),
       lead + "раздел «main», запись 1: поле «n» не применяется к виду «ThirteenthChar»"},
      {"unknown condition", Table(kValue, R"({"when": {"description_has": "a"}, "catalog": true})"),
       lead + "раздел «update_oct_2018», запись 1: неизвестное условие «description_has»"},
      {"empty operand list", Table(kValue, R"({"when": {"any": []}, "catalog": true})"),
       lead + "раздел «update_oct_2018», запись 1: в «any» нужен непустой список условий"},
      {"selector nobody computes",
       Table(kValue, R"({"when": {"selector": "s", "equals": "1"}, "catalog": true})"),
       lead + "раздел «update_oct_2018», запись 1: селектор «s» не вычисляется ни одной "
              "предыдущей записью"},
      {"range bound that is not a number",
       Table(R"({"when": {"description_contains": "a"}, "selector": "s", "kind": "NumberBeforeSlash"})",
             R"({"when": {"selector": "s", "between": ["1", 5]}, "catalog": true})"),
       lead + "раздел «update_oct_2018», запись 1: граница диапазона «\"1\"» не число"},
      {"range bounds reversed",
       Table(R"({"when": {"description_contains": "a"}, "selector": "s", "kind": "NumberBeforeSlash"})",
             R"({"when": {"selector": "s", "between": [5, 1]}, "catalog": true})"),
       lead + "раздел «update_oct_2018», запись 1: нижняя граница 5 больше верхней 1"},
      {"range test on a text selector",
       Table(R"({"when": {"description_contains": "a"}, "selector": "s", "kind": "ThirteenthChar"})",
             R"({"when": {"selector": "s", "between": [1, 5]}, "catalog": true})"),
       lead + "раздел «update_oct_2018», запись 1: селектор «s» не вычисляется как число, а "
              "проверяется на диапазон"},
      {"text without Windows-1251 form",
       Table(kValue, R"({"when": {"description_contains": "a"}, "description": "Контактор ☃"})"),
       lead + "раздел «update_oct_2018», запись 1: текст «Контактор ☃» в поле «description» не "
              "представим в кодировке Windows-1251"},
      {"wrong type", Table(kValue, R"({"when": {"description_contains": 7}, "catalog": true})"),
       lead + "раздел «update_oct_2018», запись 1: поле «description_contains» должно быть строкой"},
  };
  for (const Malformed& c : cases) {
    // Adds the name of the fault to any failure reported in this pass, since the messages alone
    // don't tell which case was running.
    SCOPED_TRACE(c.fault);
    try {
      ParseSeriesTable(c.json, "series.json");
      // Not fatal, unlike FAIL, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const SeriesTableError& error) {
      // Compares the characters, not the pointers, because c.message is a std::string. Where both
      // sides are C strings, EXPECT_STREQ is needed instead.
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST(SeriesTableLoaderTest, RejectsTextThatIsNotJson) {
  try {
    ParseSeriesTable(R"({"format": 1, "main": [)", "series.json");
    FAIL() << "accepted";
  } catch (const SeriesTableError& error) {
    // Only the lead of the message is fixed. The detail after the colon is left open and printed
    // if the lead differs.
    EXPECT_TRUE(std::string(error.what())
                    .starts_with("Ошибка в таблице серий «series.json»: файл не является JSON: "))
        << error.what();
  }
}

TEST(SeriesTableLoaderTest, LoadsThroughTheFileSystemAndNamesTheFile) {
  const auto drives = std::filesystem::path(testing::TempDir()) / "series_loader_drives";
  // Clears what an earlier run may have left, so that missing.json is certain to be missing.
  std::filesystem::remove_all(drives);
  std::filesystem::create_directories(drives / "C" / "Installer" / "data");
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before the
  // loader opens the file.
  std::ofstream(drives / "C" / "Installer" / "data" / "series-table.json") << Table(kValue, kValue);
  std::ofstream(drives / "C" / "Installer" / "data" / "broken.json") << Table(kValue, "");
  // The folder C under drives plays drive C:, and relative names start from C:\Installer\. So
  // "data\series-table.json" is found at C/Installer/data/series-table.json below drives.
  platform::posix::PosixFileSystem files(platform::posix::DriveMap(drives), "C:\\Installer\\");

  const SeriesTable table = LoadSeriesTable(files, "data\\series-table.json");
  EXPECT_EQ(table.sections[1].entries[0].description, "Контактор");
  try {
    LoadSeriesTable(files, "data\\broken.json");
    FAIL() << "accepted";
  } catch (const SeriesTableError& error) {
    // The message names the file as the caller gave it, not by its full path.
    EXPECT_STREQ(error.what(),
                 "Ошибка в таблице серий «data\\broken.json»: раздел «update_oct_2018»: раздел пуст");
  }
  // A file that cannot be read is a platform error. SeriesTableError is for a file whose content
  // is at fault.
  EXPECT_THROW(LoadSeriesTable(files, "data\\missing.json"), platform::PlatformError);
}

}  // namespace
}  // namespace torv::catalog
