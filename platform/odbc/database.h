#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/odbc/named_parameters.h"
#include "platform/odbc/odbc_error.h"
#include "platform/odbc/rows.h"

namespace torv::platform::odbc {

// Turns a Windows path into the path the driver is given (the host path on
// the POSIX face, the path itself on Windows); empty when it has none.
using PathMapper = std::function<std::string(const std::string&)>;

// The driver that stands in for the Access driver: SQLite3 on the same file.
inline constexpr std::string_view kAccessStandInDriver = "SQLite3";

// True when statements for 'driver' go through the Access SQL translator.
bool IsAccessStandIn(const std::string& driver);

// The connection string for a database file: "DRIVER={<driver>};DBQ=<path>"
// ("Database=" for the stand-in, which also refuses to create a missing
// file, as Access does). So that a path cannot add attributes, one holding
// ';' or '{' is braced for the Access drivers and refused by the others
// (SQLite3 and mdbtools take no braces); one holding '}' is refused.
std::string ConnectionString(const std::string& driver, const std::string& nativePath);

// A database file reached through one ODBC driver, in manual-commit mode.
// Statements are Access SQL.
class Database {
 public:
  virtual ~Database() = default;

  virtual const std::string& Driver() const = 0;
  // Closes, then opens the file at the Windows path. Throws OdbcError with
  // the driver's text; the database then stays closed.
  virtual void Open(const std::string& windowsPath) = 0;
  // Nothing happens when closed. Uncommitted work is rolled back.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // User tables, without Access' system tables.
  virtual std::vector<std::string> Tables() = 0;
  // Runs a statement that returns no rows; the work waits for Commit.
  // Returns the rows it changed, -1 when the driver does not say.
  virtual std::int64_t Execute(const std::string& statement, const Parameters& parameters) = 0;
  // Runs a select and fetches all its rows.
  virtual Rows Select(const std::string& statement) = 0;
  virtual void Commit() = 0;
};

}  // namespace torv::platform::odbc
