// The ODBC layer through Wine's odbc32, which hands the calls to the host's
// unixODBC and its SQLite3 and MDBTools drivers. Those drivers open host
// paths, so the tests map the Windows paths they use (C:\... in the prefix,
// Z:\... for the host's files) with Wine's own translation; the product's
// Windows paths are not translated for them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/access_stand_in/database_for_driver.h"
#include "platform/odbc/odbc_database.h"
#include "tests/fixtures/empty_database.h"
#include "tests/windows/windows_test_support.h"

namespace torv::platform::odbc {
namespace {

using windows_testing::TempFolder;

// The host path of a Windows path, as Wine maps it.
std::string HostPath(const std::string& windowsPath) {
  using Translate = char*(__cdecl*)(const wchar_t*);
  const auto translate = reinterpret_cast<Translate>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (translate == nullptr) return {};
  char* host = translate(windows::ToWide(windowsPath).c_str());
  if (host == nullptr) return {};
  std::string result(host);
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

// The shared Access files, seen through Wine's Z: drive.
std::string TestDataFolder() {
  std::string folder = "Z:" + std::string(TORV_SOURCE_DIR) + "/../shared/testdata/mdb/";
  for (char& c : folder) {
    if (c == '/') c = '\\';
  }
  return folder;
}

TEST(OdbcUnderWineTest, StandInRunsTheProductsStatements) {
  // ASCII: a Cyrillic host path does not reach the SQLite3 driver intact
  // through Wine's odbc32 (it does natively); Cyrillic texts in statements do.
  TempFolder temp{"database"};
  platform::windows::WindowsFileSystem files;
  const std::string path = temp / "footprint_lookup.mdb";
  files.WriteFileAtomic(path, fixtures::EmptyStandInDatabase());
  ASSERT_EQ(HostPath(path).front(), '/');

  const auto standIn =
      access_stand_in::DatabaseForDriver(std::make_shared<Environment>(), "SQLite3", HostPath);
  Database& database = *standIn;
  database.Open(path);
  database.Execute(
      "CREATE TABLE [ТОРВ] ([CATALOG]varchar(60) not null,[ASSEMBLYCODE]varchar(60),[BLKNAM]varchar("
      "255),[DESCRIPTION]varchar(100),[RECNUM]counter)",
      {});
  const std::string insert =
      "insert into [ТОРВ] ([CATALOG],[ASSEMBLYCODE],[BLKNAM],[DESCRIPTION]) VALUES (:f1,:f2,:f3,:f4)";
  database.Execute(insert, {{"f1", "ВА47-29 3Р 16А"},
                            {"f2", ""},
                            {"f3", "ТОРВ/CB-CIRCUIT BREAKERS/ВА47"},
                            {"f4", "Модульный автоматический выключатель"}});
  database.Execute(insert, {{"f1", "КН-2"}, {"f2", ""}, {"f3", ""}, {"f4", ""}});
  database.Commit();
  EXPECT_EQ(database.Tables(), (std::vector<std::string>{"ТОРВ"}));

  const Rows rows = database.Select("select * from [ТОРВ]");
  ASSERT_EQ(rows.Size(), 2u);
  EXPECT_EQ(rows.Text(0, "CATALOG"), "ВА47-29 3Р 16А");
  EXPECT_EQ(rows.Text(0, "DESCRIPTION"), "Модульный автоматический выключатель");
  EXPECT_EQ(rows.Text(1, "RECNUM"), "2");
  EXPECT_THROW(database.Execute(insert, {{"f1", std::string(61, 'A')}, {"f2", ""}, {"f3", ""}, {"f4", ""}}),
               OdbcError);
  database.Close();

  const auto missing =
      access_stand_in::DatabaseForDriver(std::make_shared<Environment>(), "SQLite3", HostPath);
  EXPECT_THROW(missing->Open(temp / "нет.mdb"), OdbcError);
  EXPECT_FALSE(files.FileExists(temp / "нет.mdb"));
}

TEST(OdbcUnderWineTest, ReadsRealAccessFilesThroughMdbTools) {
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::size_t>>>> files = {
      {"mdbtestdata_nwind.mdb",
       {{"Order Details", 2155},
        {"Orders", 830},
        {"Products", 77},
        {"Shippers", 3},
        {"Categories", 8},
        {"Customers", 91},
        {"Employees", 9},
        {"Suppliers", 29},
        {"Umsätze", 830}}},
      {"mdbreader_V1997_test.mdb", {{"Table1", 2}, {"Table2", 0}, {"Table3", 0}, {"Table4", 0}}},
      {"mdbreader_V2000_empty.mdb", {}},
  };
  for (const auto& [name, tables] : files) {
    SCOPED_TRACE(name);
    OdbcDatabase database(std::make_shared<Environment>(), "MDBTools", HostPath);
    database.Open(TestDataFolder() + name);
    std::vector<std::pair<std::string, std::size_t>> seen;
    for (const std::string& table : database.Tables()) {
      seen.emplace_back(table, database.Select("select * from [" + table + "]").Size());
    }
    EXPECT_EQ(seen, tables);
  }

  OdbcDatabase unicode(std::make_shared<Environment>(), "MDBTools", HostPath);
  unicode.Open(TestDataFolder() + "jackcess_testUnicodeCompV2003.mdb");
  const Rows rows = unicode.Select("select * from [Table]");
  EXPECT_EQ(rows.Text(2, "Unicode"), "Мир");
}

}  // namespace
}  // namespace torv::platform::odbc
