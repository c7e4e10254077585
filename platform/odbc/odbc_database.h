#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/odbc/database.h"
#include "platform/odbc/odbc_connection.h"

namespace torv::platform::odbc {

// A database as the driver itself serves it: statements go untouched. The
// product's database on Windows ("Microsoft Access Driver (*.mdb)"), and
// mdbtools' reader of genuine Access files in tests.
class OdbcDatabase final : public Database {
 public:
  OdbcDatabase(std::shared_ptr<Environment> environment, std::string driver, PathMapper nativePath);

  const std::string& Driver() const override { return driver_; }
  void Open(const std::string& windowsPath) override;
  void Close() override { connection_.Close(); }
  bool IsOpen() const override { return connection_.IsOpen(); }
  std::vector<std::string> Tables() override { return connection_.Tables(); }
  std::int64_t Execute(const std::string& statement, const Parameters& parameters) override;
  Rows Select(const std::string& statement) override;
  void Commit() override { connection_.Commit(); }

 private:
  std::string driver_;
  PathMapper nativePath_;
  Connection connection_;
};

// The driver's path for a Windows path; throws OdbcError when it has none.
std::string NativeDatabasePath(const PathMapper& nativePath, const std::string& windowsPath);

}  // namespace torv::platform::odbc
