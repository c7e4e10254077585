// The Access SQL each catalog command hands to the driver, in order, as the
// installation, the removal, the footprint generation and the connection
// test write it, and the error boxes of the statements that fail. The
// stand-in runs many a variant of a statement that the Access driver
// refuses, so the rows alone cannot show a wrong text.
#include <algorithm>
#include <utility>

#include "catalog/connection_test.h"
#include "catalog/footprint_generation.h"
#include "catalog/installation.h"
#include "catalog/removal.h"
#include "platform/odbc/odbc_database.h"
#include "tests/catalog/catalog_command_fixture.h"

namespace torv::catalog::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kPinListCreate =
    "CREATE TABLE _PINLIST_ТОРВ ([RECNUM]counter, [manufacturer]varchar(24),"
    "[CATALOG]varchar(60) not null, [ASSEMBLYCODE]varchar(24),[COILPINS]varchar(255),"
    "[PINLIST]longchar,[PEER_COILPINS]longchar,[PEER_PINLIST]longchar)";
const std::string kGauCreate =
    "CREATE TABLE [PNEU-GAU] ([CATALOG]VARCHAR(60) NOT NULL, "
    "[MANUFACTURER]varchar(24),[DESCRIPTION]varchar(150), [TYPE]varchar(100),"
    "[RATING]varchar(100),[MISCELLANEOUS1]varchar(100),[MISCELLANEOUS2]varchar(100),"
    "[ASSEMBLYCODE]varchar(60),[ASSEMBLYLIST]varchar(60),"
    "[ASSEMBLYQUANTITY]varchar(8), [USER1]varchar(100),[USER2]varchar(100),"
    "[USER3]varchar(100), [TEXTVALUE]varchar(255),[WEBLINK]varchar(255), "
    "[WDBLKNAM]varchar(255),[SYMBOL2D]longchar,[SYMBOL3D]longchar, [RECNUM]counter)";
const std::string kVacCreate =
    "CREATE TABLE [PNEU-VAC] ([CATALOG]VARCHAR(60) NOT NULL, "
    "[MANUFACTURER]varchar(24),[DESCRIPTION]varchar(150), [TYPE]varchar(100),"
    "[STYLE]varchar(100),[ASSEMBLYCODE]varchar(255),[MISCELLANEOUS1]varchar(100),"
    "[MISCELLANEOUS2]varchar(100),[ASSEMBLYLIST]varchar(60),"
    "[ASSEMBLYQUANTITY]varchar(8), [USER1]varchar(100),[TEXTVALUE]varchar(255),"
    "[USER2]varchar(100),[USER3]varchar(100),[WEBLINK]varchar(255), "
    "[WDBLKNAM]varchar(255),[RECNUM]counter,[SYMBOL2D]longchar,[SYMBOL3D]longchar)";
const std::string kTrmsCreate =
    "CREATE TABLE [TRMS] ([CATALOG]VARCHAR(60) NOT NULL, [MANUFACTURER]varchar(24),"
    "[DESCRIPTION]varchar(150), [TYPE]varchar(100),[RATING]varchar(100),"
    "[MISCELLANEOUS1]varchar(100),[MISCELLANEOUS2]varchar(100),"
    "[ASSEMBLYCODE]varchar(255),[ASSEMBLYLIST]varchar(60),"
    "[ASSEMBLYQUANTITY]varchar(8), [USER1]varchar(100),[USER2]varchar(100),"
    "[USER3]varchar(100),[TEXTVALUE]varchar(255),[WEBLINK]varchar(255), "
    "[WDBLKNAM]varchar(255),[SYMBOL2D]longchar,[SYMBOL3D]longchar,[RECNUM]counter)";
const std::string kFootprintCreate =
    "CREATE TABLE [ТОРВ] ([CATALOG]varchar(60) not null,[ASSEMBLYCODE]varchar(60),"
    "[BLKNAM]varchar(255),[DESCRIPTION]varchar(100),[RECNUM]counter)";
const std::string kFootprintInsert =
    "insert into [ТОРВ] ([CATALOG],[ASSEMBLYCODE],[BLKNAM],"
    "[DESCRIPTION]) VALUES (:f1,:f2,:f3,:f4)";

const std::string kGroupClearing = "DELETE * from [CB] where manufacturer=:kz {kz=ТОРВ}";

// Each request as "<set> <statement>" or "<set> tables"; the parameters
// follow in braces, a failure ends the line with " -> failed".
class SentStatementsTest : public CatalogCommandTest {
 protected:
  SentStatementsTest() {
    Observe(sets_->install, "install");
    Observe(sets_->catalog, "catalog");
    Observe(sets_->footprint, "footprint");
  }
  void Observe(ConnectionSet& set, const std::string& name) {
    set.ObserveStatements([this, name](const SentStatement& sent) {
      std::string line = name + " " + (sent.kind == SentStatement::Kind::kTables ? "tables" : sent.statement);
      for (const auto& [parameter, value] : sent.parameters) line += " {" + parameter + "=" + value + "}";
      if (sent.failed) line += " -> failed";
      sent_.push_back(line);
    });
  }
  Lines TakeSent() { return std::exchange(sent_, {}); }
  void Install() { InstallCatalog(Command()); }
  void Remove() { RemoveCatalog(Command()); }
  void Generate() {
    GenerateFootprintTable(*sets_, {catalogPath_, userProfileDir_, acadVersion_, kInstaller},
                           services_->files, services_->locale, dialogs_, progress_);
  }
  // SQLite itself on a database file, for what the installer never sends.
  void RunSqlite(const std::string& database, const Lines& statements) {
    platform::odbc::OdbcDatabase sqlite(std::make_shared<platform::odbc::Environment>(), "SQLite3",
                                        services_->databasePath);
    sqlite.Open(database);
    for (const std::string& statement : statements) sqlite.Execute(statement, {});
    sqlite.Commit();
  }
  // A table whose deletes fail, as under another user's record lock.
  void LockRows(const std::string& database, const std::string& table) {
    RunSqlite(database, {"CREATE TRIGGER \"locked\" BEFORE DELETE ON \"" + table +
                         "\" BEGIN SELECT RAISE(FAIL, 'запись заблокирована'); END"});
  }
  // A damaged table: listed, but every statement on it, the drop too, fails.
  void DamageTable(const std::string& database, const std::string& table) {
    RunSqlite(database, {"DROP TABLE \"" + table + "\"", "PRAGMA writable_schema=ON",
                         "INSERT INTO sqlite_master VALUES ('table', '" + table + "', '" + table +
                             "', 0, 'CREATE VIRTUAL TABLE \"" + table + "\" USING damaged()')"});
  }

  Lines sent_;
};

TEST_F(SentStatementsTest, TheInstallationCreatesClearsAndCopiesWithItsOwnTexts) {
  ChooseGroups({"Клеммы", "Автоматические выключатели"});
  const Lines moves = {
      "catalog tables",
      "catalog DELETE * from [CB] where manufacturer=:kz {kz=ТОРВ}",
      "catalog DELETE * from [TRMS] where manufacturer=:kz {kz=ТОРВ}",
      "catalog DELETE from _PINLIST_ТОРВ where manufacturer=:kz {kz=ТОРВ}",
      "catalog insert into [CB] select * from [CB] in 'TORV_install.mdb'",
      "catalog insert into [TRMS] select * from [TRMS] in 'TORV_install.mdb'",
      "catalog insert into _PINLIST_ТОРВ select * from _PINLIST_ТОРВ in 'TORV_install.mdb'",
      "footprint tables",
  };
  const std::string footprintCopy =
      "footprint insert into [ТОРВ] select * from [ТОРВ] in 'footprint_lookup.mdb'";

  // A catalog as AutoCAD Electrical ships it: TRMS is there, the rest is made.
  Install();
  Lines first = {"catalog tables", "catalog " + kPinListCreate, "catalog " + kGauCreate,
                 "catalog " + kVacCreate};
  first.insert(first.end(), moves.begin(), moves.end());
  first.insert(first.end(), {"footprint " + kFootprintCreate, footprintCopy});
  EXPECT_EQ(TakeSent(), first);

  // Again: the pin-list table is dropped and made anew, the footprint table emptied.
  Install();
  Lines second = {"catalog tables", "catalog " + kPinListCreate + " -> failed",
                  "catalog drop table [_PINLIST_ТОРВ]", "catalog " + kPinListCreate};
  second.insert(second.end(), moves.begin(), moves.end());
  second.insert(second.end(), {"footprint DELETE * from [ТОРВ]", footprintCopy});
  EXPECT_EQ(TakeSent(), second);
  EXPECT_EQ(Texts(), (Lines{"Установка базы успешно завершена", "Установка базы успешно завершена"}));
}

// Saved queries share the tables' names but are not in the table list:
// each extra table's create fails with its own box.
TEST_F(SentStatementsTest, ExtraTablesThatCannotBeMadeAreEachReported) {
  const std::string catalog = kCatalogs + "запросы.mdb";
  workstation_.WriteGroupTables(catalog, {"CB"}, {});
  for (const char* name : {"PNEU-GAU", "PNEU-VAC", "TRMS"})
    RunSqlite(catalog, {"CREATE VIEW \"" + std::string(name) + "\" AS SELECT 1 AS \"CATALOG\""});
  sets_->catalog.Connect(catalog);
  commandCatalog_ = catalog;
  ChooseGroups({"Автоматические выключатели"});

  Install();

  const Lines sent = TakeSent();
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(Lines(sent.begin() + 2, sent.begin() + 5),
            (Lines{"catalog " + kGauCreate + " -> failed", "catalog " + kVacCreate + " -> failed",
                   "catalog " + kTrmsCreate + " -> failed"}));
  EXPECT_EQ(Texts(), (Lines{"Ошибка создания таблицы PNEU-GAU: [SQLite]view \"PNEU-GAU\" already exists (1)",
                            "Ошибка создания таблицы PNEU-VAC: [SQLite]view \"PNEU-VAC\" already exists (1)",
                            "Ошибка создания таблицы TRMS: [SQLite]view \"TRMS\" already exists (1)",
                            "Установка базы завершена с ошибками: 3"}));
}

// A second, older pin-list table whose name differs only in the letter case
// of its Cyrillic letters: the create fails, the maker's table is dropped,
// the create fails again on the other, which has no manufacturer column.
TEST_F(SentStatementsTest, APinListTableThatCannotBeReplacedIsReportedAtEachOfItsSteps) {
  RunSqlite(catalogPath_, {"CREATE TABLE \"_PINLIST_ТОРВ\" (\"manufacturer\" TEXT, \"CATALOG\" TEXT)",
                           "CREATE TABLE \"_PINLIST_Торв\" (\"CATALOG\" TEXT)"});
  sets_->catalog.Connect(catalogPath_);
  ChooseGroups({"Клеммы"});

  Install();

  const Lines sent = TakeSent();
  ASSERT_GE(sent.size(), 7u);
  EXPECT_EQ(Lines(sent.begin(), sent.begin() + 4),
            (Lines{"catalog tables", "catalog " + kPinListCreate + " -> failed",
                   "catalog drop table [_PINLIST_ТОРВ]", "catalog " + kPinListCreate + " -> failed"}));
  EXPECT_EQ(Texts(),
            (Lines{" Ошибка создания таблицы PINLIST: [SQLite]table \"_PINLIST_Торв\" already exists (1)",
                   "Ошибка при очистке таблицы PINLIST: Слишком мало параметров. Требуется 1.",
                   " Ошибка при вставке данных PINLIST\r\nИнструкция INSERT INTO содержит неизвестное имя "
                   "поля \"RECNUM\". Проверьте правильность ввода имени и повторите попытку.",
                   "Установка базы завершена с ошибками: 3"}));
}

TEST_F(SentStatementsTest, TheRemovalClearsAndDropsWithItsOwnTexts) {
  ChooseGroups({"Клеммы", "Автоматические выключатели"});
  Install();
  TakeSent();

  Remove();

  EXPECT_EQ(TakeSent(),
            (Lines{"catalog tables", "catalog delete * from [CB] where manufacturer=:kz {kz=ТОРВ}",
                   "catalog delete * from [TRMS] where manufacturer=:kz {kz=ТОРВ}",
                   "catalog delete * from [_PINLIST_ТОРВ] where manufacturer=:kz {kz=ТОРВ}",
                   "catalog drop table [_PINLIST_ТОРВ]", "footprint tables", "footprint delete * from ТОРВ",
                   "footprint drop table ТОРВ"}));
  EXPECT_EQ(Texts().back(), "Удаление завершено успешно");
}

TEST_F(SentStatementsTest, EachRemovalStatementThatFailsIsReportedWithItsOwnText) {
  ChooseGroups({"Клеммы", "Автоматические выключатели"});
  Install();
  LockRows(catalogPath_, "CB");
  DamageTable(catalogPath_, "_PINLIST_ТОРВ");
  DamageTable(kCatalogs + "footprint_lookup.mdb", "ТОРВ");
  sets_->catalog.Connect(catalogPath_);
  user_.messages.clear();

  Remove();

  // TRMS, unlocked, is cleared without a word.
  const std::string damaged = "\r\n[SQLite]no such module: damaged (1)";
  EXPECT_EQ(Texts(),
            (Lines{" Ошибка при очистке таблицы CB\r\n[SQLite]запись заблокирована (19)",
                   " Ошибка при очистке таблицы _PINLIST_ТОРВ" + damaged,
                   " Ошибка при удалении таблицы _PINLIST_ТОРВ" + damaged,
                   " Ошибка при очистке габаритной таблицы ТОРВ" + damaged,
                   " Ошибка при удалении таблицы ТОРВ" + damaged, "Удаление завершено с ошибками: 5"}));
}

TEST_F(SentStatementsTest, AFootprintTableThatCannotBeEmptiedIsReportedByTheInstallation) {
  ChooseGroups({"Клеммы"});
  Install();
  LockRows(kCatalogs + "footprint_lookup.mdb", "ТОРВ");
  user_.messages.clear();

  Install();

  EXPECT_EQ(Texts(),
            (Lines{" Ошибка при очистке габаритной таблицы ТОРВ\r\n[SQLite]запись заблокирована (19)",
                   "Установка базы завершена с ошибками: 1"}));
}

TEST_F(SentStatementsTest, TheFootprintGenerationReadsEverySourceTableAndInsertsWithItsOwnText) {
  {
    ConnectionSet source(std::make_shared<platform::odbc::Environment>(), sets_->catalog.Driver());
    source.Connect(kInstaller + "TORV_install.mdb");
    source.Execute("insert into [CB] ([CATALOG],[MANUFACTURER],[DESCRIPTION]) VALUES (:c,:kz,:d)",
                   {{"c", " ВА88-15-1 "}, {"kz", "ТОРВ"}, {"d", "Выключатель ВА88-15"}});
    source.Commit();
  }
  // Every table but the pin list, in the driver's order; the one row the
  // series table matches is written right after its table is read, its
  // CATALOG trimmed, with no assembly code.
  Lines reads;
  for (const char* table : {"AN", "C0", "CB", "CR", "DS", "EN", "FU", "LS", "LT", "MS", "OL", "PB", "PLCIO",
                            "PNEU-GAU", "PNEU-VAC", "SS", "SU", "TRMS"})
    reads.push_back("install select * from [" + std::string(table) + "]");
  const std::string added =
      "footprint " + kFootprintInsert +
      " {f1=ВА88-15-1} {f2=} {f3=ТОРВ/CB-CIRCUIT BREAKERS/ВА57_001} {f4=Блочный автоматический "
      "выключатель}";

  // A new table the first time, emptied the second.
  for (const std::string& table :
       {"footprint " + kFootprintCreate, std::string("footprint DELETE * from [ТОРВ]")}) {
    Generate();
    const Lines sent = TakeSent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), table), 1) << table;
    Lines selects;
    for (const std::string& line : sent) {
      if (line.starts_with("install select")) {
        selects.push_back(line);
      } else if (line.starts_with("footprint insert")) {
        EXPECT_TRUE(line.starts_with("footprint " + kFootprintInsert + " {f1=")) << line;
        EXPECT_NE(line.find(" {f2=} {f3="), std::string::npos) << line;
      }
    }
    EXPECT_EQ(selects, reads);
    EXPECT_NE(std::find(sent.begin(), sent.end(), added), sent.end());
  }
  EXPECT_EQ(Texts(), (Lines{"Процесс завершен", "Процесс завершен"}));
}

TEST_F(SentStatementsTest, TheConnectionTestOnlyListsTables) {
  RunConnectionTest(*sets_, catalogPath_, dialogs_, services_->files, kInstaller);
  EXPECT_EQ(TakeSent(), (Lines{"catalog tables", "footprint tables"}));
}

}  // namespace
}  // namespace torv::catalog::testing
