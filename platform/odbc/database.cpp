#include "platform/odbc/database.h"

#include <algorithm>
#include <filesystem>

#include "platform/case_folding.h"
#include "platform/odbc/access_sql_translator.h"
#include "platform/odbc/odbc_error.h"
#include "platform/odbc/odbc_statement.h"

namespace torv::platform::odbc {
namespace {

std::string QuoteText(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted.push_back('\'');
    quoted.push_back(c);
  }
  return quoted + "'";
}

}  // namespace

bool IsAccessStandIn(const std::string& driver) { return EqualsIgnoreCase(driver, kAccessStandInDriver); }

std::string ConnectionString(const std::string& driver, const std::string& nativePath) {
  // Only the Access drivers take a braced value; '}' cannot be braced.
  const bool bracesAccepted = driver.starts_with("Microsoft Access Driver");
  const bool needsBraces = nativePath.find_first_of(";{") != std::string::npos;
  if (nativePath.find('}') != std::string::npos || (needsBraces && !bracesAccepted)) {
    throw OdbcError("Путь к базе данных нельзя передать драйверу " + driver +
                    " (знак ; { или } в пути):\r\n" + nativePath);
  }
  const std::string value = needsBraces ? "{" + nativePath + "}" : nativePath;
  if (IsAccessStandIn(driver)) return "DRIVER={" + driver + "};Database=" + value + ";NoCreat=1";
  return "DRIVER={" + driver + "};DBQ=" + value;
}

Database::Database(std::shared_ptr<Environment> environment, std::string driver, PathMapper nativePath)
    : driver_(std::move(driver)),
      nativePath_(std::move(nativePath)),
      standIn_(IsAccessStandIn(driver_)),
      connection_(std::move(environment)) {}

void Database::Open(const std::string& windowsPath) {
  Close();
  const std::string native = nativePath_(windowsPath);
  if (native.empty()) throw OdbcError("Не найден файл базы данных: " + windowsPath);
  connection_.Open(ConnectionString(driver_, native));
}

void Database::Close() {
  connection_.Close();
  inSourceAttached_ = false;
}

std::vector<std::string> Database::Tables() {
  std::vector<std::string> tables = connection_.Tables();
  // Access lists tables by name, letter case ignored; SQLite in creation order.
  if (standIn_) {
    std::stable_sort(tables.begin(), tables.end(),
                     [](const std::string& a, const std::string& b) { return FoldCase(a) < FoldCase(b); });
  }
  return tables;
}

void Database::Execute(const std::string& statement, const Parameters& parameters) {
  if (standIn_) {
    ExecuteStandIn(statement, parameters);
  } else {
    Run(statement, parameters);
  }
}

Rows Database::Select(const std::string& statement) {
  const std::string text = standIn_ ? TranslateAccessSql(statement).statements.at(0) : statement;
  Statement query(connection_);
  query.Execute(text, {});
  return query.FetchAll();
}

void Database::Commit() {
  connection_.Commit();
  // SQLite detaches only outside the transaction that read the source.
  if (inSourceAttached_) {
    inSourceAttached_ = false;
    Run("DETACH DATABASE " + std::string(kInSourceSchema), {});
    connection_.Commit();
  }
}

void Database::ExecuteStandIn(const std::string& statement, const Parameters& parameters) {
  const StandInStatement translated = TranslateAccessSql(statement);
  if (!translated.inSourceFile.empty()) {
    if (inSourceAttached_) throw OdbcError("Предыдущая вставка из другой базы не завершена.");
    // ATTACH would create a missing file; Access reports it missing.
    const std::string source = nativePath_(translated.inSourceFile);
    if (source.empty() || !std::filesystem::is_regular_file(std::u8string(source.begin(), source.end()))) {
      throw OdbcError("Не найден файл базы данных: " + translated.inSourceFile);
    }
    Run("ATTACH DATABASE " + QuoteText(source) + " AS " + std::string(kInSourceSchema), {});
    inSourceAttached_ = true;
  }
  for (const std::string& text : translated.statements) Run(text, parameters);
}

void Database::Run(const std::string& statement, const Parameters& parameters) {
  Statement query(connection_);
  query.Execute(statement, parameters);
}

}  // namespace torv::platform::odbc
