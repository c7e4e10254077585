// The catalog connection sets on a simulated workstation: the connection
// test's "лог.txt" byte for byte, the error boxes, and RunStatement's guard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/connection_test.h"
#include "catalog/database_operations.h"
#include "platform/text_encoding.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/empty_database.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"

namespace torv::catalog {
namespace {

const std::string kCatalogFolder = "C:\\Users\\Инженер\\Documents\\Acade 2020\\AeData\\ru-RU\\Catalogs\\";
const std::string kCatalogPath = kCatalogFolder + "default_cat.mdb";
// What FootprintPathOf makes of kCatalogPath: same folder, other file name.
const std::string kFootprintPath = kCatalogFolder + "footprint_lookup.mdb";

// Starts with no database files. A test makes the ones it needs with MakeDatabase, and a missing
// database is simply one it did not make.
class ConnectionTest : public ::testing::Test {
 protected:
  ConnectionTest() : sets_(DatabaseDriver{"SQLite3", services_.databases}) {}

  // Writes an empty database over the path and gives it one-column tables. RunStatement reports a
  // failure as a box and does not throw, so the box count is compared before and after to catch a
  // table that was not created.
  void MakeDatabase(const std::string& path, const std::vector<std::string>& tables) {
    workstation_.WriteFile(path, fixtures::EmptyStandInDatabase());
    ConnectionSet set(std::make_shared<platform::odbc::Environment>(), sets_.install.Driver());
    set.Connect(path);
    const std::size_t shown = user_.messages.size();
    for (const std::string& table : tables) {
      RunStatement(set, "CREATE TABLE [" + table + "] ([CATALOG]varchar(60) not null)", {}, "", user_);
    }
    ASSERT_EQ(user_.messages.size(), shown);
  }
  // Returns the log as raw bytes, so line ends and encodings count in the comparisons.
  std::string RunTest(const std::string& catalogPath) {
    RunConnectionTest(sets_, catalogPath, user_, services_.files, services_.executableDirectory);
    return workstation_.ReadFile(std::string(fixtures::Workstation::kInstallerDirectory) + "лог.txt");
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : user_.messages) {
      // A box of another kind fails the test here, but the texts are still collected for the
      // caller's comparison.
      EXPECT_EQ(box.kind, platform::MessageKind::Error);
      texts.push_back(box.text);
    }
    return texts;
  }

  // Declaration order is initialization order: machine_ needs the workstation and the user,
  // services_ refers into machine_, and sets_ takes its driver from services_.
  fixtures::Workstation workstation_;
  fixtures::ScriptedUser user_;
  fixtures::BoundServices machine_{workstation_.Simulation(), user_};
  platform::Services& services_ = machine_.Services();
  ConnectionSets sets_;
};

// The catalog set is never opened here, and its section has no DBQ= line. The footprint section
// does have one, with an empty path after it.
TEST_F(ConnectionTest, WithNoCatalogPathLogsBothFailures) {
  EXPECT_EQ(RunTest(""),
            "ОСНОВНАЯ БАЗА:\r\n"
            "- - - - - - - - - - - - \r\n"
            "Основную базу не удалось подключить\r\n"
            "SQLite3\r\n"
            "\r\n"
            "ГАБАРИТНАЯ БАЗА:\r\n"
            "- - - - - - - - - - - - \r\n"
            "Габаритную базу не удалось подключить\r\n"
            "SQLite3\r\n"
            "DBQ=\r\n"
            "\r\n");
  // Only the footprint failure raises a box; the catalog's failure is found in the log alone.
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"Задан не правильный путь к БД габаритных чертежей.\r\n\r\n"
                                      "Не найден файл базы данных: "}));
}

TEST_F(ConnectionTest, ListsBothDatabasesAndReplacesAnEarlierLog) {
  MakeDatabase(kCatalogPath, {"CB", "Клеммы"});
  ASSERT_TRUE(OpenCatalog(sets_.catalog, kCatalogPath, user_));
  // Leaves a log behind, so the exact comparison after the second run would fail if that run
  // appended instead of replacing.
  RunTest(kCatalogPath);  // the footprint file is still missing
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_TRUE(user_.messages[0].text.starts_with("Задан не правильный путь к БД габаритных чертежей.\r\n" +
                                                 kFootprintPath + "\r\n"))
      << user_.messages[0].text;

  MakeDatabase(kFootprintPath, {"ТОРВ"});
  // The log mixes encodings: the headings and table names are compared as the UTF-8 literals of
  // this source, while the folder in the parameter line must be converted first.
  const std::string parameterLine =
      platform::Utf8ToWindows1251("DBQ=" + kCatalogFolder);  // the path stays Windows-1251
  EXPECT_EQ(RunTest(kCatalogPath),
            "ОСНОВНАЯ БАЗА:\r\n"
            "- - - - - - - - - - - - \r\n"
            "Основная база успешно подключена\r\n"
            "SQLite3\r\n" +
                parameterLine + "default_cat.mdb\r\n\r\n" +
                "- - - - - - - - - - - - \r\n"
                "Список таблиц:\r\n"
                "CB\r\n"
                "Клеммы\r\n"
                "ГАБАРИТНАЯ БАЗА:\r\n"
                "- - - - - - - - - - - - \r\n"
                "ГАБАРИТНАЯ база успешно подключена\r\n"
                "SQLite3\r\n" +
                parameterLine + "footprint_lookup.mdb\r\n\r\n" +
                "- - - - - - - - - - - - \r\n"
                "Список таблиц:\r\n"
                "ТОРВ\r\n");
  // Still the one box of the first run, so the second run showed none.
  EXPECT_EQ(user_.messages.size(), 1u);
}

// The path does not contain default_cat.mdb, so the footprint path comes out unchanged and the
// same file is opened in both roles. That is why CB, a catalog table, ends the footprint section.
TEST_F(ConnectionTest, CatalogWithoutDefaultNameIsItsOwnFootprintDatabase) {
  const std::string path = "D:\\Базы\\мой_каталог.mdb";
  MakeDatabase(path, {"CB"});
  ASSERT_TRUE(OpenCatalog(sets_.catalog, path, user_));
  const std::string log = RunTest(path);
  EXPECT_TRUE(log.ends_with("ГАБАРИТНАЯ база успешно подключена\r\nSQLite3\r\n" +
                            platform::Utf8ToWindows1251("DBQ=" + path) +
                            "\r\n\r\n- - - - - - - - - - - - \r\nСписок таблиц:\r\nCB\r\n"))
      << log;
  EXPECT_TRUE(user_.messages.empty());
}

// A failed open returns false and leaves the set closed, yet the set still reports the parameter
// line of the path it tried.
TEST_F(ConnectionTest, CatalogOpenFailureShowsTheStartUpBox) {
  EXPECT_FALSE(OpenCatalog(sets_.catalog, "C:\\нет\\default_cat.mdb", user_));
  EXPECT_FALSE(sets_.catalog.IsOpen());
  EXPECT_EQ(sets_.catalog.ParameterLine(), "DBQ=C:\\нет\\default_cat.mdb");
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_TRUE(user_.messages[0].text.starts_with(
      " Ошибка открытия базы на этапе запуска программы: \r\n\r\nC:\\нет\\default_cat.mdb\r\n\r\n"
      "[SQLite]"))
      << user_.messages[0].text;
}

// The insert goes through Execute with no commit of its own. The delete then fails on the missing
// table DS, which shows the prefix followed by the driver's text, and the row has to survive that.
TEST_F(ConnectionTest, RunStatementShowsPrefixAndCommitsAfterAFailure) {
  MakeDatabase(kCatalogPath, {"CB"});
  ConnectDatabase(sets_.catalog, kCatalogPath);
  // Work left in the transaction is committed by the failing statement's commit.
  sets_.catalog.Execute("insert into [CB] ([CATALOG]) VALUES (:c)", {{"c", "А-1"}});
  RunStatement(sets_.catalog, "DELETE * from [DS] where manufacturer=:kz", {{"kz", "ТОРВ"}},
               "Ошибка при очистке таблицы DS: ", user_);
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"Ошибка при очистке таблицы DS: [SQLite]no such table: DS (1)"}));
  // Connecting again drops the old connection, so the row can be read below only if it was
  // committed.
  ConnectDatabase(sets_.catalog, kCatalogPath);
  EXPECT_EQ(sets_.catalog.ParameterLine(), "DBQ=" + kCatalogPath);
  EXPECT_EQ(ReadRows(sets_.catalog, "select * from [CB]").Text(0, "CATALOG"), "А-1");

  // A statement on a closed set fails with its own message, and goes on.
  RunStatement(sets_.footprint, "drop table ТОРВ", {}, " Ошибка при удалении таблицы ТОРВ\r\n", user_);
  EXPECT_EQ(user_.messages.back().text,
            " Ошибка при удалении таблицы ТОРВ\r\nСоединение с базой данных не открыто.");
}

// The match is on text, not on path parts: when a folder is also called default_cat.mdb, the
// folder is renamed and the file name stays. Another letter case does not match, and an empty path
// stays empty.
TEST(DatabaseOperations, FootprintPathReplacesTheFirstExactCatalogName) {
  EXPECT_EQ(FootprintPathOf("C:\\x\\default_cat.mdb"), "C:\\x\\footprint_lookup.mdb");
  EXPECT_EQ(FootprintPathOf("C:\\default_cat.mdb\\default_cat.mdb"),
            "C:\\footprint_lookup.mdb\\default_cat.mdb");
  EXPECT_EQ(FootprintPathOf("C:\\x\\Default_Cat.mdb"), "C:\\x\\Default_Cat.mdb");
  EXPECT_EQ(FootprintPathOf(""), "");
}

// The configured driver wins when it is installed and also when no driver is, so ACE replaces it
// only if ACE is really there. A driver that is not the Access one is kept even when it is not in
// the list.
TEST(DatabaseOperations, ChoosesAceOnlyWhenTheConfiguredAccessDriverIsMissing) {
  const std::string jet = "Microsoft Access Driver (*.mdb)";
  const std::string ace = "Microsoft Access Driver (*.mdb, *.accdb)";
  EXPECT_EQ(ChooseDriver(jet, {ace}), ace);
  EXPECT_EQ(ChooseDriver(jet, {jet, ace}), jet);
  EXPECT_EQ(ChooseDriver(jet, {}), jet);
  EXPECT_EQ(ChooseDriver("SQLite3", {ace}), "SQLite3");
}

// A hyphen is fine inside brackets, but a ] would end the quoted name early, so such a name is
// refused with an error that repeats it.
TEST(DatabaseOperations, RefusesBracketsInNames) {
  EXPECT_EQ(BracketedName("PNEU-GAU"), "[PNEU-GAU]");
  try {
    BracketedName("a]b");
    FAIL();
  } catch (const platform::PlatformError& error) {
    EXPECT_STREQ(error.what(), "Имя таблицы нельзя использовать в запросе (знак ] в имени):\r\na]b");
  }
}

}  // namespace
}  // namespace torv::catalog
