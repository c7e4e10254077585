/*
 * Pins how a driver name and a path become an ODBC connection string, which paths are refused, and
 * how named parameters become positional markers.
 */
#include <gtest/gtest.h>

#include "platform/odbc/database.h"
#include "platform/odbc/named_parameters.h"

namespace torv::platform::odbc {
namespace {

TEST(ConnectionString, NamesTheFileByTheDriversAttributeAndKeepsSeparatorsOut) {
  EXPECT_EQ(ConnectionString("Microsoft Access Driver (*.mdb)", "C:\\Каталог\\default_cat.mdb"),
            "DRIVER={Microsoft Access Driver (*.mdb)};DBQ=C:\\Каталог\\default_cat.mdb");
  // Without the braces, the driver manager would read "PWD=x\b.mdb" as an attribute of its own.
  EXPECT_EQ(ConnectionString("Microsoft Access Driver (*.mdb, *.accdb)", "C:\\a;PWD=x\\b.mdb"),
            "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={C:\\a;PWD=x\\b.mdb}");
  // NoCreat=1 makes a missing file an error instead of a new empty database.
  EXPECT_EQ(ConnectionString("SQLite3", "/d/C/x.mdb"), "DRIVER={SQLite3};Database=/d/C/x.mdb;NoCreat=1");
  struct Refused {
    std::string driver;
    std::string path;
  };
  for (const Refused& refused :
       {Refused{"SQLite3", "/d/a;Database=x/b.mdb"}, Refused{"MDBTools", "/d/{a}.mdb"},
        Refused{"Microsoft Access Driver (*.mdb)", "C:\\a}b.mdb"}}) {
    try {
      ConnectionString(refused.driver, refused.path);
      // Reached only when nothing was thrown; it is non-fatal, so the remaining paths still run.
      ADD_FAILURE() << refused.path;
    } catch (const OdbcError& error) {
      EXPECT_EQ(std::string(error.what()), "Путь к базе данных нельзя передать драйверу " + refused.driver +
                                               " (знак ; { или } в пути):\r\n" + refused.path);
    }
  }
}

TEST(NamedParameters, TurnsNamesIntoMarkersOutsideQuotesAndBrackets) {
  const PositionalStatement positional =
      ToPositional("insert into [a:b] select * from [x] in 'C:\\p:q.mdb' where m=:kz or n=:kz2 or o=:kz");
  EXPECT_EQ(positional.text, "insert into [a:b] select * from [x] in 'C:\\p:q.mdb' where m=? or n=? or o=?");
  // One name per marker, in order, so the repeated kz is listed twice and kz2 isn't cut to kz.
  EXPECT_EQ(positional.names, (std::vector<std::string>{"kz", "kz2", "kz"}));
}

}  // namespace
}  // namespace torv::platform::odbc
