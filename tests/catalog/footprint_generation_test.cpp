// The footprint generation on real stand-in files of a simulated
// workstation: which rows reach the maker's footprint table, the progress
// bar, the closing box, and where a failure leaves the table.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "catalog/database_operations.h"
#include "catalog/footprint_generation.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/empty_database.h"
#include "tests/fixtures/recorded_progress.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"

namespace torv::catalog {
namespace {

const std::string kInstaller(fixtures::Workstation::kInstallerDirectory);
// The folder the generation writes to in these tests, even when the catalog it is given lies in
// another language's folder.
const std::string kRussianCatalogs = "C:\\Users\\Инженер\\Documents\\Acade 2020\\AeData\\ru-RU\\Catalogs\\";

// A small series table whose entries show each rule on a row of their own.
const char kSeriesTable[] = R"({
  "format": 1,
  "main": [
    {"when": {"description_contains": "ВА57"}, "catalog": true,
     "description": "Блочный автоматический выключатель", "block": "ТОРВ/CB-CIRCUIT BREAKERS/ВА57"},
    {"when": {"description_contains": "-35"}, "catalog": true,
     "description": "Контактор", "block": "ТОРВ/MS-MOTOR STARTERS/КТ_35"},
    {"when": {"description_contains": "ЗАГЛУШКА"}, "catalog": true, "description": "", "block": ""}
  ],
  "update_oct_2018": [
    {"when": {"description_contains": "ВР32"}, "selector": "amps", "kind": "NumberBeforeSlash"},
    {"when": {"all": [{"description_contains": "ВР32"}, {"selector": "amps", "between": [100, 250]}]},
     "catalog": true, "description": "Выключатель-разъединитель",
     "block": "ТОРВ/DS-DISCONNECT SWITCHES/ВР32_250"},
    {"when": {"description_contains": "ПВР"}, "selector": "size", "kind": "FifthHyphenField"},
    {"when": {"all": [{"description_contains": "ПВР"}, {"selector": "size", "between": [2, 3]}]},
     "catalog": true, "description": "Предохранитель-выключатель-разъединитель",
     "block": "ТОРВ/FU-FUSES/ПВР_2"}
  ]
})";

// One table of the install database. A row lists its values in the order of columns and needs one
// for each column, since the insert names them all.
struct SourceTable {
  std::string name;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// One run of the generation: the source tables going in, then the footprint rows, progress calls,
// exception text and box expected out of it.
struct GenerationCase {
  std::string name;
  std::vector<SourceTable> tables;
  // CATALOG|ASSEMBLYCODE|BLKNAM|DESCRIPTION|RECNUM, in table order.
  std::vector<std::string> footprintRows;
  // "max" is the number of source tables less one. Each finished table gives its one-based "pos"
  // and an "events", and a run that reaches its end sets the bar back with a last "pos 0". Three
  // tables would give max 2 and positions 1 to 3.
  std::vector<std::string> progress;
  std::string error;  // thrown; empty: the generation ends with its box
  // Empty when no box may appear, as in the cases that end with an exception.
  std::string box = "Процесс завершен";
};

// Found by GoogleTest through argument-dependent lookup, so a failure prints the case's name and
// not the bytes of the struct.
void PrintTo(const GenerationCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kColumns = {"CATALOG", "DESCRIPTION", "TYPE"};

const GenerationCase kCases[] = {
    {"LastMatchingEntryWinsAndOnlyRowsWithCatalogAreWritten",
     {{"CB",
       kColumns,
       {{"  ВА57-35-1 \t", "Выключатель ВА57-35", "3P"},  // both entries: the later one wins
        {"ВА57-25-1", "Выключатель ВА57-25", "3P"},
        {"ЩМП-1", "Шкаф ЩМП", ""},              // no entry matches
        {"   ", "Выключатель ВА57-25", ""},     // matched, but no CATALOG
        {"ВА57-x", "Выключатель ва57", ""}}}},  // keys are case-sensitive
     {"ВА57-35-1||ТОРВ/MS-MOTOR STARTERS/КТ_35|Контактор|1",
      "ВА57-25-1||ТОРВ/CB-CIRCUIT BREAKERS/ВА57|Блочный автоматический выключатель|2"},
     {"max 0", "pos 0", "pos 1", "events", "pos 0"},
     ""},
    {"EntryWithEmptyTextsWritesEmptyColumns",
     {{"CB", kColumns, {{"З-1", "ЗАГЛУШКА ВА57", ""}}}},
     {"З-1||||1"},
     {"max 0", "pos 0", "pos 1", "events", "pos 0"},
     ""},
    {"RangeTestsReadIntegersAndTheUsersDecimals",
     {{"DS",
       kColumns,
       {{"ВР-1", "ВР32-31-250/3", ""},
        {"ВР-2", "ВР32-31-400/3", ""},  // out of range
        {"П-1", "ПВР-1-2-3-2,5-А", ""},
        {"П-2", "ПВР-1-2-3-3,5-А", ""}}}},
     {"ВР-1||ТОРВ/DS-DISCONNECT SWITCHES/ВР32_250|Выключатель-разъединитель|1",
      "П-1||ТОРВ/FU-FUSES/ПВР_2|Предохранитель-выключатель-разъединитель|2"},
     {"max 0", "pos 0", "pos 1", "events", "pos 0"},
     ""},
    {"RangeTestWithoutANumberEndsTheGenerationKeepingEarlierRows",
     {{"CB", kColumns, {{"ВА-1", "ВА57-35", ""}}},
      {"DS",
       kColumns,
       {{"ВР-1", "ВР32-31-250/3", ""}, {"ВР-2", "ВР32-31-нет/3", ""}, {"ВР-3", "ВР32-31-160/3", ""}}},
      {"FU", kColumns, {{"ВА-2", "ВА57-35", ""}}}},
     {},  // the rows are all computed before the first write
     {"max 2", "pos 0", "pos 1", "events"},
     "Текст не является целым числом: «нет»",
     ""},
    {"ExcludedTablesAreSkippedButStillCounted",
     {{"_FAMILY_DESCRIPTION", kColumns, {{"F-1", "ВА57", ""}}},
      {"_PINLIST", kColumns, {{"P-1", "ВА57", ""}}},
      {"_PINLIST_ТОРВ", kColumns, {{"PT-1", "ВА57", ""}}},
      {"CB", kColumns, {{"C-1", "ВА57", ""}}}},
     {"C-1||ТОРВ/CB-CIRCUIT BREAKERS/ВА57|Блочный автоматический выключатель|1"},
     {"max 3", "pos 0", "pos 1", "events", "pos 2", "events", "pos 3", "events", "pos 4", "events", "pos 0"},
     ""},
    {"NamesOfExcludedTablesInAnotherLetterCaseAreRead",
     {{"_family_description", kColumns, {{"F-1", "ВА57", ""}}},
      {"_Pinlist", kColumns, {{"P-1", "ВА57", ""}}},
      {"_PINLIST_торв", kColumns, {{"PT-1", "ВА57", ""}}}},
     {"F-1||ТОРВ/CB-CIRCUIT BREAKERS/ВА57|Блочный автоматический выключатель|1",
      "P-1||ТОРВ/CB-CIRCUIT BREAKERS/ВА57|Блочный автоматический выключатель|2",
      "PT-1||ТОРВ/CB-CIRCUIT BREAKERS/ВА57|Блочный автоматический выключатель|3"},
     {"max 2", "pos 0", "pos 1", "events", "pos 2", "events", "pos 3", "events", "pos 0"},
     ""},
    {"EmptySourceTableWritesNothingAndAdvancesTheBar",
     {{"CB", kColumns, {}}, {"DS", {"NAME"}, {}}},  // no DESCRIPTION: never asked for
     {},
     {"max 1", "pos 0", "pos 1", "events", "pos 2", "events", "pos 0"},
     "",
     "Ни одна строка каталога не подошла к таблице серий: таблица габаритных чертежей не изменена."},
    {"OverlongCatalogEndsTheGenerationKeepingEarlierRows",
     {{"CB", kColumns, {{"ВА-1", "ВА57", ""}, {std::string(61, '7'), "ВА57", ""}, {"ВА-3", "ВА57", ""}}}},
     {},
     {"max 0", "pos 0"},
     "Номер по каталогу длиннее 60 знаков: " + std::string(61, '7'),
     ""},
    {"TableWithoutDescriptionEndsAtItsFirstRow",
     {{"CB", {"CATALOG"}, {{"ВА-1"}}}},
     {},
     {"max 0", "pos 0"},
     "В исходной таблице нет поля DESCRIPTION",
     ""},
};

using fixtures::RecordedProgress;

// Gives each test a valid series file and a Russian catalog with its footprint database. The
// install database is left to the test, because its absence is one of the things tested.
class FootprintGenerationTest : public ::testing::Test {
 protected:
  // The paths used here must agree with kRussianCatalogs and with the version in Target().
  FootprintGenerationTest() : sets_(DatabaseDriver{"SQLite3", services_.databases}) {
    workstation_.WriteFile(kInstaller + "data\\series-table.json", kSeriesTable);
    catalogPath_ = workstation_.AddCatalogDatabases("2020", "ru-RU");
  }

  // Writes a fresh empty database over the old file first, so a second call in one test replaces
  // the source tables instead of adding to them.
  void MakeInstallDatabase(const std::vector<SourceTable>& tables) {
    workstation_.WriteFile(kInstaller + "TORV_install.mdb", fixtures::EmptyStandInDatabase());
    ConnectionSet set(std::make_shared<platform::odbc::Environment>(), sets_.install.Driver());
    set.Connect(kInstaller + "TORV_install.mdb");
    for (const SourceTable& table : tables) {
      // Three lists built in step. For columns CATALOG and DESCRIPTION, insert becomes
      // "[CATALOG],[DESCRIPTION]" and values becomes ":p0,:p1", while create also carries the
      // types.
      std::string create, insert, values;
      for (std::size_t i = 0; i < table.columns.size(); ++i) {
        // The inner parentheses are needed: without them the comma and the bracket would be added
        // as two plain character pointers, which does not compile.
        create += (i ? "," : "") + ("[" + table.columns[i] + "]varchar(255)");
        insert += (i ? "," : "") + ("[" + table.columns[i] + "]");
        values += (i ? "," : "") + (":p" + std::to_string(i));
      }
      set.Execute("CREATE TABLE [" + table.name + "] (" + create + ")", {});
      for (const auto& row : table.rows) {
        platform::odbc::Parameters parameters;
        // The keys carry no colon; p0 here fills :p0 in the statement.
        for (std::size_t i = 0; i < row.size(); ++i) parameters["p" + std::to_string(i)] = row[i];
        set.Execute("insert into [" + table.name + "] (" + insert + ") VALUES (" + values + ")", parameters);
      }
    }
    // Execute leaves its work in the transaction, so without this the generation, which reads
    // through another connection, would not find the tables and rows.
    set.Commit();
  }

  // Only the catalog path varies between tests; profile, version and program folder are those of
  // the simulated workstation.
  FootprintGenerationTarget Target(std::string catalogPath) const {
    return {std::move(catalogPath), std::string(fixtures::Workstation::kUserProfile), "2020",
            services_.executableDirectory};
  }
  // Uses the fixture's own sets, user and progress, so boxes and progress calls of several runs in
  // one test add up.
  void Generate(const FootprintGenerationTarget& target) {
    GenerateFootprintTable(sets_, target, services_.files, services_.locale, user_, progress_);
  }

  // The maker's footprint rows of a footprint database, in table order;
  // none without the table.
  std::vector<std::string> FootprintRows(const std::string& path) {
    // Reads through a connection of its own, so the result does not depend on whether the
    // generation left sets_.footprint open.
    ConnectionSet set(std::make_shared<platform::odbc::Environment>(), sets_.install.Driver());
    set.Connect(path);
    // Asks first, because a select on a missing table would fail. The result is the same for a
    // missing table and an empty one, so a test that must tell them apart has to list the tables
    // itself.
    if (!ListsTable(ListTables(set), "ТОРВ")) return {};
    const platform::odbc::Rows rows = ReadRows(set, "select * from [ТОРВ]");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < rows.Size(); ++i) {
      lines.push_back(rows.Text(i, "CATALOG") + "|" + rows.Text(i, "ASSEMBLYCODE") + "|" +
                      rows.Text(i, "BLKNAM") + "|" + rows.Text(i, "DESCRIPTION") + "|" +
                      rows.Text(i, "RECNUM"));
    }
    return lines;
  }

  // The order of these members matters: machine_ is built from the workstation and the user, and
  // sets_ from the services that machine_ owns.
  fixtures::Workstation workstation_;
  fixtures::ScriptedUser user_;
  fixtures::BoundServices machine_{workstation_.Simulation(), user_};
  platform::Services& services_ = machine_.Services();
  RecordedProgress progress_;
  ConnectionSets sets_;
  std::string catalogPath_;
};

// Adds the case parameter to the shared fixture, so plain tests and table-driven ones run on the
// same workstation.
class GenerationCases : public FootprintGenerationTest,
                        public ::testing::WithParamInterface<GenerationCase> {};

// The rows and progress are checked after a thrown error too, since a case must also show where
// the failure left the table and the bar.
TEST_P(GenerationCases, WritesTheMatchedRows) {
  const GenerationCase& c = GetParam();
  MakeInstallDatabase(c.tables);
  // Stays empty when nothing is thrown, so one comparison covers both the cases that must throw
  // and those that must not.
  std::string error;
  try {
    Generate(Target(catalogPath_));
  } catch (const std::exception& thrown) {
    error = thrown.what();
  }
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(FootprintRows(kRussianCatalogs + "footprint_lookup.mdb"), c.footprintRows);
  EXPECT_EQ(progress_.calls, c.progress);
  if (c.box.empty()) {
    EXPECT_TRUE(user_.messages.empty());
  } else {
    ASSERT_EQ(user_.messages.size(), 1u);
    // The kind follows from the text: the closing box is a confirmation, and the other expected
    // box, that no row matched, is an error.
    EXPECT_EQ(user_.messages[0].kind, c.box == "Процесс завершен" ? platform::MessageKind::Confirmation
                                                                  : platform::MessageKind::Error);
    EXPECT_EQ(user_.messages[0].text, c.box);
    EXPECT_EQ(user_.messages[0].buttons, std::vector<platform::MessageButton>{platform::MessageButton::Ok});
  }
}

// GoogleTest builds the test names from these, so a case name must be unique and made of ASCII
// letters and digits.
INSTANTIATE_TEST_SUITE_P(FootprintGeneration, GenerationCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The install database is there, so the empty catalog path alone must stop the run, before either
// connection is opened.
TEST_F(FootprintGenerationTest, WithNoCatalogPathNothingHappens) {
  MakeInstallDatabase({{"CB", kColumns, {{"ВА-1", "ВА57", ""}}}});
  Generate(Target(""));
  EXPECT_FALSE(sets_.footprint.IsOpen());
  EXPECT_FALSE(sets_.install.IsOpen());
  EXPECT_TRUE(progress_.calls.empty());
  EXPECT_TRUE(user_.messages.empty());
}

// The catalog path points into en-US, yet the rows must land in the ru-RU footprint database.
TEST_F(FootprintGenerationTest, EnglishCatalogStillFillsTheRussianFootprintTableAndReplacesItsRows) {
  const std::string english = workstation_.AddCatalogDatabases("2020", "en-US");
  MakeInstallDatabase({{"CB", kColumns, {{"ВА-1", "ВА57", ""}}}});
  workstation_.WriteFootprintTable(kRussianCatalogs + "footprint_lookup.mdb", "SIEMENS", {"3RV2011"});
  Generate(Target(english));
  Generate(Target(english));  // the table exists now: emptied, then filled again
  const std::vector<std::string> rows = FootprintRows(kRussianCatalogs + "footprint_lookup.mdb");
  // Two runs over one source row: had the second run not emptied the table, there would be two
  // rows here.
  ASSERT_EQ(rows.size(), 1u);
  // Compared only up to the last separator, so the RECNUM given by the second run is left open.
  EXPECT_TRUE(rows[0].starts_with("ВА-1||ТОРВ/CB-CIRCUIT BREAKERS/ВА57|Блочный автоматический выключатель|"));
  // Another manufacturer's footprint table keeps its rows.
  ConnectionSet russian(std::make_shared<platform::odbc::Environment>(), sets_.install.Driver());
  russian.Connect(kRussianCatalogs + "footprint_lookup.mdb");
  EXPECT_EQ(ReadRows(russian, "select * from [SIEMENS]").Size(), 1u);
  // The generation leaves both sets open on the files it used, and a caller can see from the
  // parameter lines which they were.
  EXPECT_EQ(sets_.footprint.ParameterLine(), "DBQ=" + kRussianCatalogs + "footprint_lookup.mdb");
  EXPECT_EQ(sets_.install.ParameterLine(), "DBQ=" + kInstaller + "TORV_install.mdb");
  EXPECT_TRUE(sets_.footprint.IsOpen() && sets_.install.IsOpen());
  // The English footprint database got no table.
  ConnectionSet english_footprint(std::make_shared<platform::odbc::Environment>(), sets_.install.Driver());
  // The footprint database beside the English catalog, which a generation that simply followed the
  // catalog path would have filled.
  english_footprint.Connect(FootprintPathOf(english));
  EXPECT_TRUE(ListTables(english_footprint).empty());
}

// Two kinds of failure: a refused series file is thrown to the caller, while unusable databases
// are told in a box and the call returns normally.
TEST_F(FootprintGenerationTest, ABadSeriesFileEndsTheGenerationAndMissingDatabasesAreToldBeforeAnyWrite) {
  workstation_.WriteFile(kInstaller + "data\\series-table.json", R"({"format": 1, "main": []})");
  try {
    Generate(Target(catalogPath_));
    FAIL();
  } catch (const std::exception& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("Ошибка в таблице серий")) << error.what();
  }
  // The series file is checked before the databases: it has already failed and the footprint set
  // was never opened.
  EXPECT_FALSE(sets_.footprint.IsOpen());

  // The valid table goes back first, or the next run would stop at the series file and never reach
  // the database check.
  workstation_.WriteFile(kInstaller + "data\\series-table.json", kSeriesTable);
  services_.files.SetReadOnly(kRussianCatalogs + "footprint_lookup.mdb", true);
  Generate(Target(catalogPath_));  // and no TORV_install.mdb

  // Both problems arrive in a single box, so the check does not stop at the first file it finds
  // unusable.
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, platform::MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text, "Команда не выполнена, ничего не изменено:\r\n" + kRussianCatalogs +
                                        "footprint_lookup.mdb — только для чтения\r\n" + kInstaller +
                                        "TORV_install.mdb — не найден");
  // Made writable again before the read-back opens the file. No rows and no progress calls show
  // that the run stopped ahead of the work itself.
  services_.files.SetReadOnly(kRussianCatalogs + "footprint_lookup.mdb", false);
  EXPECT_TRUE(FootprintRows(kRussianCatalogs + "footprint_lookup.mdb").empty());
  EXPECT_TRUE(progress_.calls.empty());
}

// The table is emptied only when its new rows are ready: a generation that
// stops at a bad row or matches nothing leaves the rows of the last one.
TEST_F(FootprintGenerationTest, AStoppedOrEmptyGenerationKeepsTheTableAsItWas) {
  const std::string footprints = kRussianCatalogs + "footprint_lookup.mdb";
  // ВА-0 is in none of the source tables below, so finding it later means the old row was kept and
  // not written anew.
  workstation_.WriteFootprintTable(footprints, "ТОРВ", {"ВА-0"});
  const std::vector<std::string> before = FootprintRows(footprints);
  ASSERT_EQ(before.size(), 1u);

  // The row in CB matches and is worked out first; then "нет" in DS is not a number and ends the
  // run. A generation that emptied or wrote the table as it went would have lost ВА-0 by then.
  MakeInstallDatabase(
      {{"CB", kColumns, {{"ВА-1", "ВА57-35", ""}}}, {"DS", kColumns, {{"ВР-2", "ВР32-31-нет/3", ""}}}});
  EXPECT_THROW(Generate(Target(catalogPath_)), std::exception);
  EXPECT_EQ(FootprintRows(footprints), before);

  // New source tables whose only description matches no entry, so this run reaches its end with
  // nothing to write.
  MakeInstallDatabase({{"CB", kColumns, {{"ЩМП-1", "Шкаф ЩМП", ""}}}});
  Generate(Target(catalogPath_));
  EXPECT_EQ(FootprintRows(footprints), before);
  // The stopped run threw without showing a box, so the only one comes from the run that matched
  // nothing.
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text,
            "Ни одна строка каталога не подошла к таблице серий: таблица габаритных чертежей не изменена.");
}

}  // namespace
}  // namespace torv::catalog
