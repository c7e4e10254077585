#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/odbc/odbc_error.h"

namespace torv::platform::access_stand_in {

// One column of an Access CREATE TABLE.
struct ColumnDefinition {
  std::string name;
  enum class Type { kCounter, kLongChar, kVarChar } type = Type::kLongChar;
  std::string length;  // kVarChar only
  bool notNull = false;
};

// One statement of exactly the Access SQL the installer sends. Names are as
// written, without brackets; parameters keep their colon.
struct AccessStatement {
  enum class Kind { kCreateTable, kDropTable, kDelete, kInsertValues, kInsertSelect, kSelect } kind;
  std::string table;
  std::vector<ColumnDefinition> definitions;  // kCreateTable
  // kInsertValues: the named columns and their parameters; kDelete: the
  // compared column and its parameter, or none.
  std::vector<std::string> columns;
  std::vector<std::string> parameters;
  std::string sourceTable;  // kInsertSelect: SELECT * FROM sourceTable IN 'sourceFile'
  std::string sourceFile;   // as written (a Windows path)
};

// Parses CREATE TABLE with counter / varchar(n) / longchar / not null
// columns, DROP TABLE, DELETE [*] FROM with an optional "column=:param",
// INSERT ... SELECT * FROM ... IN '<file>', INSERT ... (columns) VALUES
// (:params) and SELECT * FROM. Names bare or in brackets, keywords in any
// letter case. Anything else throws OdbcError naming the statement, so an
// unexpected text fails loudly.
AccessStatement ParseAccessSql(std::string_view accessSql);

// A name as SQLite writes it: in double quotes.
std::string SqliteName(std::string_view name);

// The SQLite statements that create a table as Access would: a varchar's
// length is checked, and a counter numbers itself when no value is given
// and takes any value (through a trigger and an index).
std::vector<std::string> CreateTableStatements(const std::string& table,
                                               const std::vector<ColumnDefinition>& definitions);

}  // namespace torv::platform::access_stand_in
