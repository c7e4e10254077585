#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/access_stand_in/access_sql_translator.h"
#include "platform/odbc/database.h"
#include "platform/odbc/odbc_connection.h"

namespace torv::platform::access_stand_in {

// The Access driver's stand-in: the SQLite3 driver on the same .mdb file,
// with the installer's Access SQL translated so that it behaves as Access
// wherever the installer could notice. Opens only a non-empty SQLite file
// (a file Access could not read fails as in Access) and a read-only one
// read-only; a read that leaves no write pending ends its transaction, so
// it holds no lock; table and column names match ignoring letter case,
// Cyrillic included; "insert ... select *" matches columns by name.
class StandInDatabase final : public odbc::Database {
 public:
  // 'foldingExtension': the SQLite extension that compares texts ignoring
  // Cyrillic letter case (see TextFolding()); empty for none, and then
  // only Latin letters are folded. 'traceFile': where the driver appends
  // every SQLite statement it runs, its transactions and its opens; empty
  // for none.
  StandInDatabase(std::shared_ptr<odbc::Environment> environment, std::string driver,
                  odbc::PathMapper nativePath, std::string foldingExtension, std::string traceFile);

  const std::string& Driver() const override { return driver_; }
  void Open(const std::string& windowsPath) override;
  void Close() override;
  bool IsOpen() const override { return connection_.IsOpen(); }
  std::vector<std::string> Tables() override;
  std::int64_t Execute(const std::string& statement, const odbc::Parameters& parameters) override;
  odbc::Rows Select(const std::string& statement) override;
  void Commit() override;

 private:
  std::int64_t Run(const std::string& statement, const odbc::Parameters& parameters = {});
  odbc::Rows Query(const std::string& statement);
  template <typename Read>
  auto Reading(Read read);
  // Throws as Access does when 'schema' holds no database of the stand-in.
  void CheckDatabase(const std::string& schema, const std::string& windowsPath);
  void AttachSource(const std::string& windowsFile);
  void ForgetSchema();
  const std::vector<std::string>& StoredTables();
  // The name as the database spells it, else as written.
  std::string StoredTable(const std::string& name);
  std::vector<std::string> ColumnsOf(const std::string& schema, const std::string& storedTable);
  // The column as the table spells it; a name the table lacks throws
  // 'unknownError', as Access refuses it.
  std::string StoredColumn(const std::string& storedTable, const std::string& name,
                           const std::string& unknownError);
  std::string InsertSelect(const AccessStatement& statement);

  std::string driver_;
  odbc::PathMapper nativePath_;
  std::string foldingExtension_;
  std::string traceFile_;
  odbc::Connection connection_;
  std::string collation_;
  bool writePending_ = false;
  // The driver's path of the file attached for "IN '<file>'": it stays
  // attached for the next copy from the same file.
  std::string attachedSource_;
  std::optional<std::vector<std::string>> tables_;
  std::map<std::string, std::vector<std::string>> columns_;
};

}  // namespace torv::platform::access_stand_in
