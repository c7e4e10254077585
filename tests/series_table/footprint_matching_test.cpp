/*
 * Compiles small JSON tables into a FootprintMatcher and checks what single rows yield. Compile
 * must come before Run or Failure; Run converts the row into the encoding under test, evaluates it
 * and converts the answer back, so one set of UTF-8 expectations serves both encodings. Failure
 * returns the message of the FootprintMatchError that Run lets through. Entries of main run before
 * those of update_oct_2018, which is how the update overrides values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/series/footprint_matching.h"
#include "catalog/series/series_table_loader.h"
#include "platform/text_encoding.h"

namespace torv::catalog {
namespace {

// The values of one evaluated row, back in UTF-8.
struct Result {
  bool matched = false;
  // Apart from matched, because a row can match and still have no catalog to insert.
  bool insert = false;
  std::string catalog;
  std::string description;
  std::string block;
  bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Result& r) {
  return out << "{matched " << r.matched << ", insert " << r.insert << ", «" << r.catalog << "», «"
             << r.description << "», «" << r.block << "»}";
}

Result Matched(std::string catalog, std::string description, std::string block) {
  // A braced list is evaluated from left to right, so catalog is tested before it is moved from.
  return {true, !catalog.empty(), std::move(catalog), std::move(description), std::move(block)};
}

// A row that matches nothing must also come back with all three texts empty.
const Result kNoMatch;

}  // namespace

// Names the parameter in test names and messages.
void PrintTo(RowEncoding encoding, std::ostream* out) {
  *out << (encoding == RowEncoding::kUtf8 ? "UTF-8" : "Windows-1251");
}

namespace {

// Every case runs on Windows-1251 rows, as the generation reads them, and on
// UTF-8 rows, which must give the same answers.
class FootprintMatchingTest : public testing::TestWithParam<RowEncoding> {
 protected:
  void Compile(const std::string& main, const std::string& update, const std::string& separator = ",") {
    const SeriesTable table = ParseSeriesTable(
        R"({"format": 1, "main": [)" + main + R"(], "update_oct_2018": [)" + update + "]}", "series.json");
    // Replaces the matcher of an earlier Compile. table ends with this call, so the matcher must
    // not refer to it afterwards.
    matcher_.emplace(table, GetParam(), separator);
  }

  std::string In(const std::string& utf8) const {
    return GetParam() == RowEncoding::kWindows1251 ? platform::Utf8ToWindows1251(utf8) : utf8;
  }
  std::string Out(std::string_view text) const {
    return GetParam() == RowEncoding::kWindows1251 ? platform::Windows1251ToUtf8(text) : std::string(text);
  }

  // Evaluates one row given as (column, UTF-8 text) pairs.
  Result Run(const std::vector<std::pair<std::string, std::string>>& row) {
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (const auto& [name, value] : row) {
      names.push_back(name);
      values.push_back(In(value));
    }
    // The texts are copied into strings here, while values and the matcher still exist.
    const FootprintRow result = matcher_->Evaluate(SourceColumns(names), values);
    return {result.matched, result.ShouldInsert(), Out(result.catalog), Out(result.description),
            Out(result.blockName)};
  }
  Result Run(const std::string& description, const std::string& catalog = "TORV-1") {
    return Run({{"CATALOG", catalog}, {"DESCRIPTION", description}});
  }

  std::string Failure(const std::vector<std::pair<std::string, std::string>>& row) {
    try {
      Run(row);
    } catch (const FootprintMatchError& error) {
      return error.what();
    }
    // A missing error becomes this text, which no expected message equals.
    return "no error";
  }
  std::string Failure(const std::string& description) {
    return Failure({{"CATALOG", "TORV-1"}, {"DESCRIPTION", description}});
  }

  // Empty until Compile fills it; Run dereferences it unchecked.
  std::optional<FootprintMatcher> matcher_;
};

TEST_P(FootprintMatchingTest, LastEntryWinsEachValueAndCatalogIsTrimmed) {
  Compile(R"({"when": {"description_contains": "ВА57-"}, "catalog": true,
              "description": "Блочный автоматический выключатель",
              "block": "ТОРВ/CB-CIRCUIT BREAKERS/ВА57_001"},
             {"when": {"description_contains": "ВА57-35"}, "catalog": true,
              "description": "Контактор", "block": "ТОРВ/MS-MOTOR STARTERS/КМИ_001"})",
          R"({"when": {"all": [{"description_contains": "ВА57-35"},
                               {"description_contains": "с ручкой"}]},
              "block": "ТОРВ/CB-CIRCUIT BREAKERS/ВА57_ручка"})");

  // Both main entries hold, and the second replaces all three values of the first.
  EXPECT_EQ(Run("Выключатель ВА57-35", "\t  TORV-1 \r\n"),
            Matched("TORV-1", "Контактор", "ТОРВ/MS-MOTOR STARTERS/КМИ_001"));
  // The update entry has a block only, so catalog and description stay as the second main entry
  // set them.
  EXPECT_EQ(Run("ВА57-35 с ручкой"), Matched("TORV-1", "Контактор", "ТОРВ/CB-CIRCUIT BREAKERS/ВА57_ручка"));
  EXPECT_EQ(Run("ВА57-31"),
            Matched("TORV-1", "Блочный автоматический выключатель", "ТОРВ/CB-CIRCUIT BREAKERS/ВА57_001"));
  // Keys are compared with their letter case.
  EXPECT_EQ(Run("ва57-35"), kNoMatch);
  EXPECT_EQ(Run("Шкаф"), kNoMatch);
  // Matched, but without a CATALOG nothing is written.
  EXPECT_EQ(Run("ВА57-31", " \t "),
            Matched("", "Блочный автоматический выключатель", "ТОРВ/CB-CIRCUIT BREAKERS/ВА57_001"));
  EXPECT_EQ(Run("ВА57-31", ""), Run("ВА57-31", " \t "));
}

TEST_P(FootprintMatchingTest, EntryWithEmptyTextsEmptiesBothColumns) {
  Compile(R"({"when": {"description_contains": "ВА57-"}, "catalog": true,
              "description": "Разъединитель", "block": "ТОРВ/DS-DISCONNECT SWITCHES/РЕ19_001"})",
          R"({"when": {"description_contains": "ВА57-99"}, "catalog": true,
              "description": "", "block": ""})");
  // Empty texts are values that replace Разъединитель and its block, unlike texts left out; the
  // row still counts as matched and has a catalog to insert.
  EXPECT_EQ(Run("ВА57-99"), Matched("TORV-1", "", ""));
  EXPECT_EQ(Run("ВА57-98"), Matched("TORV-1", "Разъединитель", "ТОРВ/DS-DISCONNECT SWITCHES/РЕ19_001"));
}

TEST_P(FootprintMatchingTest, EmptyKeyNeverMatchesAndCatalogComparesUntrimmed) {
  Compile(R"({"when": {"description_contains": ""}, "catalog": true, "description": "Клемма"},
             {"when": {"not": {"description_contains": ""}}, "description": "Предохранитель"})",
          R"({"when": {"catalog_equals": " TORV-7"}, "catalog": true, "description": "Пускатель"},
             {"when": {"description_contains": "Клемма"}, "description": "Клемма"})");
  // The catalog is compared with its leading space and trimmed only for the result. The negated
  // empty key holds on every row, so Предохранитель is set first and then replaced by Пускатель.
  EXPECT_EQ(Run("", " TORV-7"), Matched("TORV-7", "Пускатель", ""));
  EXPECT_EQ(Run("Шкаф", "TORV-7"), Matched("", "Предохранитель", ""));
  EXPECT_EQ(Run("Шкаф", " TORV-7 "), Matched("", "Предохранитель", ""));
  // Entries that always run and entries found through their keys keep
  // their order.
  EXPECT_EQ(Run("Клемма", " TORV-7"), Matched("TORV-7", "Клемма", ""));
}

TEST_P(FootprintMatchingTest, SelectorsStartEmptyOnEveryRowAndTheLastOneWins) {
  Compile(R"({"when": {"description_contains": "ВА"}, "selector": "s", "kind": "PairAfterFirstHyphen"},
             {"when": {"description_contains": "ЖЖ"}, "selector": "s", "kind": "ThirteenthChar"},
             {"when": {"all": [{"description_contains": "ВА"}, {"selector": "s", "equals": "35"}]},
              "catalog": true, "description": "Контактор"})",
          R"({"when": {"selector": "s", "equals": "X"}, "catalog": true, "description": "Клемма"},
             {"when": {"selector": "s", "equals": ""}, "catalog": true, "description": "Пускатель"})");
  EXPECT_EQ(Run("ВА57-35"), Matched("TORV-1", "Контактор", ""));
  // The 13th character, counted in characters on UTF-8 text.
  EXPECT_EQ(Run("ВА57-35 ЖЖ ЖX"), Matched("TORV-1", "Клемма", ""));
  // The rows before left 35 and X in s; the match on an empty s shows that they were cleared.
  EXPECT_EQ(Run("Шкаф"), Matched("TORV-1", "Пускатель", ""));
  // Nothing follows the hyphen, so s is set to an empty text, which compares like an unset one.
  EXPECT_EQ(Run("ВА57-"), Matched("TORV-1", "Пускатель", ""));
}

TEST_P(FootprintMatchingTest, RangeTestsReadTheSelectorAsItsKindSays) {
  // Both entries write kv, and the kind of the one that ran decides whether a later range test
  // reads a decimal or an integer.
  const std::string main =
      R"({"when": {"description_contains": "ОПН-"}, "selector": "kv", "kind": "FifthHyphenField"},
         {"when": {"description_contains": "КТ-"}, "selector": "kv", "kind": "NumberBeforeSlash"})";
  const std::string update =
      R"({"when": {"all": [{"description_contains": "ОПН-"}, {"selector": "kv", "between": [0.2, 0.5]}]},
          "catalog": true, "description": "Ограничитель"},
         {"when": {"all": [{"description_contains": "КТ-"}, {"selector": "kv", "between": [100, 200]}]},
          "catalog": true, "description": "Трансформатор"})";
  Compile(main, update, ",");
  EXPECT_EQ(Run("ОПН-П1-10-УХЛ1-0,4"), Matched("TORV-1", "Ограничитель", ""));
  // The upper bound 0.5 itself is in range, and the field after it, x, is ignored.
  EXPECT_EQ(Run("ОПН-П1-10-УХЛ1-0,5-x"), Matched("TORV-1", "Ограничитель", ""));
  // The selector entry held, but setting a selector alone does not count as a match.
  EXPECT_EQ(Run("ОПН-П1-10-УХЛ1-0,6"), kNoMatch);
  EXPECT_EQ(Run("КТ-1-160/5-0,5"), Matched("TORV-1", "Трансформатор", ""));
  EXPECT_EQ(Run("КТ-1-250/5"), kNoMatch);
  EXPECT_EQ(Failure("ОПН-П1-10-УХЛ1-0.4"), "Текст не является десятичным числом: «0.4»");
  // With only three hyphens the text after the last one is taken, which is УХЛ1.
  EXPECT_EQ(Failure("ОПН-П1-10-УХЛ1"), "Текст не является десятичным числом: «УХЛ1»");
  EXPECT_EQ(Failure("КТ-1-16A/5"), "Текст не является целым числом: «16A»");

  // Same rules with a point as separator: the texts accepted and refused change places.
  Compile(main, update, ".");
  EXPECT_EQ(Run("ОПН-П1-10-УХЛ1-0.4"), Matched("TORV-1", "Ограничитель", ""));
  EXPECT_EQ(Failure("ОПН-П1-10-УХЛ1-0,4"), "Текст не является десятичным числом: «0,4»");
}

TEST_P(FootprintMatchingTest, ColumnsAreReadOnlyWhenAnEntryNeedsThem) {
  // Each all list tests DESCRIPTION first, so TYPE or MISCELLANEOUS1 is looked up only on rows
  // that contain ВА57-.
  Compile(R"({"when": {"all": [{"description_contains": "ВА57-"}, {"type_contains": "3P"}]},
              "catalog": true, "description": "Контактор"},
             {"when": {"all": [{"description_contains": "ВА57-"},
                               {"miscellaneous1_contains": "УХЛ3"}]},
              "block": "ТОРВ/MS-MOTOR STARTERS/КМИ_УХЛ3"})",
          R"({"when": {"description_contains": "КМИ-"}, "catalog": true, "description": "Пускатель"})");
  // Names are found without regard to letter case.
  EXPECT_EQ(
      Run({{"Catalog", "TORV-1"}, {"Description", "ВА57-35"}, {"type", "3P+N"}, {"Miscellaneous1", "УХЛ3"}}),
      Matched("TORV-1", "Контактор", "ТОРВ/MS-MOTOR STARTERS/КМИ_УХЛ3"));
  // Values, unlike column names, are compared with their letter case: ухл3 is not УХЛ3.
  EXPECT_EQ(
      Run({{"CATALOG", "TORV-1"}, {"DESCRIPTION", "ВА57-35"}, {"TYPE", "1P"}, {"MISCELLANEOUS1", "ухл3"}}),
      kNoMatch);
  // A table without TYPE, MISCELLANEOUS1 and CATALOG is fine until a row needs one.
  EXPECT_EQ(Run({{"DESCRIPTION", "Шкаф"}}), kNoMatch);
  EXPECT_EQ(Failure({{"DESCRIPTION", "ВА57-35"}}), "В исходной таблице нет поля TYPE");
  // 1P fails the first entry, which leaves the second to ask for its own column.
  EXPECT_EQ(Failure({{"DESCRIPTION", "ВА57-35"}, {"TYPE", "1P"}}),
            "В исходной таблице нет поля MISCELLANEOUS1");
  EXPECT_EQ(Failure({{"DESCRIPTION", "КМИ-12"}}), "В исходной таблице нет поля CATALOG");
  // DESCRIPTION is read on every row.
  EXPECT_EQ(Failure({{"CATALOG", "TORV-1"}}), "В исходной таблице нет поля DESCRIPTION");
}

INSTANTIATE_TEST_SUITE_P(Encodings, FootprintMatchingTest,
                         testing::Values(RowEncoding::kWindows1251, RowEncoding::kUtf8),
                         [](const auto& info) {
                           // Parameter names may hold only letters, digits and underscores, so the
                           // hyphenated names that PrintTo writes cannot be used.
                           return info.param == RowEncoding::kUtf8 ? "Utf8" : "Windows1251";
                         });

}  // namespace
}  // namespace torv::catalog
