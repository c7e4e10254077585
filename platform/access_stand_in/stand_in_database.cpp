#include "platform/access_stand_in/stand_in_database.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/access_stand_in/text_folding.h"
#include "platform/case_folding.h"
#include "platform/odbc/odbc_database.h"
#include "platform/odbc/odbc_statement.h"
#include "platform/odbc/sql_quote.h"

namespace torv::platform::access_stand_in {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSourceSchema = "torv_in";

// Going through u8string makes the path read as UTF-8 whatever the locale.
fs::path HostPath(const std::string& native) { return fs::path(std::u8string(native.begin(), native.end())); }

// Root ignores permission bits, so the read-only attribute is the missing
// write bits, as the POSIX face keeps it.
bool IsReadOnlyFile(const std::string& native) {
  std::error_code error;
  const fs::perms perms = fs::status(HostPath(native), error).permissions();
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // A file whose status cannot be read counts as writable.
  return !error && (perms & kWrite) == fs::perms::none;
}

// Returns the first match, or null. The pointer leads into the caller's vector, so it is valid
// only while that vector lives unchanged.
const std::string* FindIgnoringCase(const std::vector<std::string>& names, const std::string& name) {
  const std::string folded = FoldCase(name);
  const auto found =
      std::find_if(names.begin(), names.end(), [&](const std::string& n) { return FoldCase(n) == folded; });
  return found == names.end() ? nullptr : &*found;
}

std::string UnknownInsertField(const std::string& column) {
  return "Инструкция INSERT INTO содержит неизвестное имя поля \"" + column +
         "\". Проверьте правильность ввода имени и повторите попытку.";
}

}  // namespace

StandInDatabase::StandInDatabase(std::shared_ptr<odbc::Environment> environment, std::string driver,
                                 odbc::PathMapper nativePath, std::string foldingExtension,
                                 std::string traceFile)
    : driver_(std::move(driver)),
      nativePath_(std::move(nativePath)),
      foldingExtension_(std::move(foldingExtension)),
      traceFile_(std::move(traceFile)),
      connection_(std::move(environment)) {}

// The driver keeps a read's lock until a commit; Access holds none, so a
// read with no write pending ends its transaction, failed or not.
template <typename Read>
auto StandInDatabase::Reading(Read read) {
  const auto endTransaction = [&] {
    // Committing here with a write pending would make the caller's unfinished changes permanent
    // just because something was read.
    if (!writePending_) connection_.Commit();
  };
  try {
    auto result = read();
    endTransaction();
    return result;
  } catch (...) {
    // The connection may no longer be open after a failure, and committing then could replace the
    // error being reported.
    if (connection_.IsOpen()) endTransaction();
    throw;
  }
}

void StandInDatabase::Open(const std::string& windowsPath) {
  Close();
  const std::string native = odbc::NativeDatabasePath(nativePath_, windowsPath);
  std::string connectionString = odbc::ConnectionString(driver_, native);
  if (!foldingExtension_.empty()) connectionString += ";LoadExt=" + foldingExtension_;
  if (!traceFile_.empty()) connectionString += ";Tracefile=" + traceFile_;
  connection_.Open(connectionString);
  try {
    // Comes first so that an empty or foreign file is reported as an unrecognised format, not as a
    // failure of one of the later statements.
    CheckDatabase("main", windowsPath);
    collation_ = "NOCASE";
    if (!foldingExtension_.empty()) {
      // Tries the collation once, so an extension that did not register it fails the opening and
      // not some later DELETE.
      Query("SELECT 'Я' = 'я' COLLATE " + std::string(kTextFoldingCollation));
      collation_ = kTextFoldingCollation;
    }
    if (IsReadOnlyFile(native)) Run("PRAGMA query_only = 1");
    // Ends the transaction the checks above may have started, so a freshly opened database holds
    // no lock.
    connection_.Commit();
  } catch (...) {
    connection_.Close();
    throw;
  }
}

// The fields reset here describe the old connection. If attachedSource_ kept its value, the next
// copy from that file would skip the ATTACH that a new connection needs.
void StandInDatabase::Close() {
  connection_.Close();
  writePending_ = false;
  attachedSource_.clear();
  ForgetSchema();
}

// Drops the cache first, so the list reflects the database as it is now.
std::vector<std::string> StandInDatabase::Tables() {
  ForgetSchema();
  return Reading([&] { return StoredTables(); });
}

std::int64_t StandInDatabase::Execute(const std::string& statement, const odbc::Parameters& parameters) {
  const AccessStatement parsed = ParseAccessSql(statement);
  // Attaching must come before the statement opens a transaction.
  if (parsed.kind == AccessStatement::Kind::kInsertSelect) AttachSource(parsed.sourceFile);
  writePending_ = true;
  using Kind = AccessStatement::Kind;
  const std::string table = StoredTable(parsed.table);
  switch (parsed.kind) {
    case Kind::kCreateTable:
      ForgetSchema();
      for (const std::string& text : CreateTableStatements(table, parsed.definitions)) Run(text);
      return 0;
    case Kind::kDropTable:
      ForgetSchema();
      return Run("DROP TABLE " + SqliteName(table));
    case Kind::kDelete: {
      std::string text = "DELETE FROM " + SqliteName(table);
      // Access compares texts without regard to letter case.
      // Access reads a name that is no column as one more parameter.
      if (!parsed.columns.empty()) {
        text += " WHERE " +
                SqliteName(StoredColumn(table, parsed.columns[0], "Слишком мало параметров. Требуется 1.")) +
                " = " + parsed.parameters[0] + " COLLATE " + collation_;
      }
      return Run(text, parameters);
    }
    case Kind::kInsertValues: {
      std::string columns;
      std::string values;
      for (std::size_t i = 0; i < parsed.columns.size(); ++i) {
        columns += (i ? ", " : "") +
                   SqliteName(StoredColumn(table, parsed.columns[i], UnknownInsertField(parsed.columns[i])));
        values += (i ? ", " : "") + parsed.parameters[i];
      }
      return Run("INSERT INTO " + SqliteName(table) + " (" + columns + ") VALUES (" + values + ")",
                 parameters);
    }
    case Kind::kInsertSelect:
      return Run(InsertSelect(parsed));
    case Kind::kSelect:
      return Run("SELECT * FROM " + SqliteName(table));
  }
  return 0;
}

odbc::Rows StandInDatabase::Select(const std::string& statement) {
  const AccessStatement parsed = ParseAccessSql(statement);
  if (parsed.kind != AccessStatement::Kind::kSelect) {
    throw odbc::OdbcError("Замена драйвера Access ожидала оператор SELECT:\r\n" + statement);
  }
  // StoredTable is called inside the read, so the transaction its schema lookup may open is ended
  // too.
  return Reading([&] { return Query("SELECT * FROM " + SqliteName(StoredTable(parsed.table))); });
}

void StandInDatabase::Commit() {
  connection_.Commit();
  writePending_ = false;
}

std::int64_t StandInDatabase::Run(const std::string& statement, const odbc::Parameters& parameters) {
  return odbc::Statement(connection_).Execute(statement, parameters);
}

odbc::Rows StandInDatabase::Query(const std::string& statement) {
  odbc::Statement query(connection_);
  query.Execute(statement, {});
  return query.FetchAll();
}

void StandInDatabase::CheckDatabase(const std::string& schema, const std::string& windowsPath) {
  // SQLite takes an empty file for a new database and reads another
  // program's file as one until its first statement.
  bool readable = false;
  try {
    const odbc::Rows pages = Query("PRAGMA " + schema + ".page_count");
    // An empty file has page count 0. A missing value is treated the same way, and a query that
    // fails leaves readable false.
    readable = pages.Size() == 1 && pages.At(0).at(0).value_or("0") != "0";
  } catch (const odbc::OdbcError&) {
  }
  if (!readable) throw odbc::OdbcError("Нераспознаваемый формат базы данных '" + windowsPath + "'.");
}

void StandInDatabase::AttachSource(const std::string& windowsFile) {
  const std::string source = odbc::NativeDatabasePath(nativePath_, windowsFile);
  // Repeated copies from one file return here, even with a write pending, so several can share a
  // transaction. Changing to another file needs a Commit first.
  if (source == attachedSource_) return;
  if (writePending_) throw odbc::OdbcError("Предыдущая вставка из другой базы не завершена.");
  if (!attachedSource_.empty()) {
    Run("DETACH DATABASE " + std::string(kSourceSchema));
    // Cleared right after the detach, so if a later step throws, the field does not name a file
    // that is no longer attached.
    attachedSource_.clear();
  }
  // ATTACH would create a missing file; Access reports it missing.
  std::error_code error;
  if (!fs::is_regular_file(HostPath(source), error)) {
    throw odbc::OdbcError("Не найден файл базы данных: " + windowsFile);
  }
  Run("ATTACH DATABASE " + odbc::QuoteSql(source, '\'') + " AS " + kSourceSchema);
  try {
    CheckDatabase(kSourceSchema, windowsFile);
  } catch (const odbc::OdbcError&) {
    // Frees the schema name; otherwise the next ATTACH would fail because the name is in use.
    Run("DETACH DATABASE " + std::string(kSourceSchema));
    throw;
  }
  attachedSource_ = source;
}

void StandInDatabase::ForgetSchema() {
  tables_.reset();
  columns_.clear();
}

// Loads the list on first use; the optional tells "not loaded" from "no tables". The reference is
// valid until ForgetSchema runs.
const std::vector<std::string>& StandInDatabase::StoredTables() {
  if (!tables_) {
    std::vector<std::string> tables = connection_.Tables();
    // Access lists tables by name, letter case ignored; SQLite in creation order.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const std::string& a, const std::string& b) { return FoldCase(a) < FoldCase(b); });
    tables_ = std::move(tables);
  }
  return *tables_;
}

std::string StandInDatabase::StoredTable(const std::string& name) {
  if (name.empty()) return name;
  const std::string* stored = FindIgnoringCase(StoredTables(), name);
  // An unknown name passes through as written: a new table gets the spelling in its CREATE TABLE,
  // and for a missing one the driver reports the error.
  return stored ? *stored : name;
}

// SQLite's table_info gives no rows for an unknown table, so an empty result means the table is
// missing. InsertSelect relies on this.
std::vector<std::string> StandInDatabase::ColumnsOf(const std::string& schema,
                                                    const std::string& storedTable) {
  const odbc::Rows rows = Query("PRAGMA " + schema + ".table_info(" + SqliteName(storedTable) + ")");
  std::vector<std::string> columns;
  for (std::size_t row = 0; row < rows.Size(); ++row) columns.push_back(rows.Text(row, "name"));
  return columns;
}

std::string StandInDatabase::StoredColumn(const std::string& storedTable, const std::string& name,
                                          const std::string& unknownError) {
  auto cached = columns_.find(storedTable);
  if (cached == columns_.end()) cached = columns_.emplace(storedTable, ColumnsOf("main", storedTable)).first;
  // A missing table: the driver names it.
  if (cached->second.empty()) return name;
  const std::string* stored = FindIgnoringCase(cached->second, name);
  if (!stored) throw odbc::OdbcError(unknownError);
  return *stored;
}

std::string StandInDatabase::InsertSelect(const AccessStatement& statement) {
  const std::string target = StoredTable(statement.table);
  std::vector<std::string> sourceTables;
  const odbc::Rows listed =
      Query("SELECT name FROM " + std::string(kSourceSchema) + ".sqlite_master WHERE type = 'table'");
  for (std::size_t row = 0; row < listed.Size(); ++row) sourceTables.push_back(listed.Text(row, "name"));
  const std::string* storedSource = FindIgnoringCase(sourceTables, statement.sourceTable);
  const std::string source = storedSource ? *storedSource : statement.sourceTable;

  const std::string into = "INSERT INTO main." + SqliteName(target);
  const std::string from = " FROM " + std::string(kSourceSchema) + "." + SqliteName(source);
  const std::vector<std::string> targetColumns = ColumnsOf("main", target);
  const std::vector<std::string> sourceColumns =
      storedSource ? ColumnsOf(kSourceSchema, source) : std::vector<std::string>{};
  // A missing table: the driver names it.
  if (targetColumns.empty() || sourceColumns.empty()) return into + " SELECT *" + from;
  // Access appends by column name, and refuses a name the target lacks.
  std::string names;
  std::string selected;
  for (const std::string& column : sourceColumns) {
    const std::string* match = FindIgnoringCase(targetColumns, column);
    if (!match) throw odbc::OdbcError(UnknownInsertField(column));
    names += (names.empty() ? "" : ", ") + SqliteName(*match);
    selected += (selected.empty() ? "" : ", ") + SqliteName(column);
  }
  return into + " (" + names + ") SELECT " + selected + from;
}

}  // namespace torv::platform::access_stand_in
