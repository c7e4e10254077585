#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/database_factory.h"
#include "platform/odbc/database.h"
#include "platform/odbc/odbc_environment.h"

namespace torv::catalog {

// How the installer reaches its databases: the ODBC driver's name (a
// setting) and the platform's factory of the databases that drivers open.
struct DatabaseDriver {
  std::string name;
  platform::DatabaseFactory databases;
};

// The Access driver of config.ini, or the 64-bit ACE driver when the
// configured "Microsoft Access Driver (*.mdb)" is not installed and ACE is.
std::string ChooseDriver(const std::string& configured, const std::vector<std::string>& installed);

// One request to the driver: a statement that returns no rows, a select, or
// the table list.
struct SentStatement {
  enum class Kind { kExecute, kSelect, kTables } kind = Kind::kExecute;
  std::string statement;  // as written, in Access SQL; empty for kTables
  platform::odbc::Parameters parameters;
  bool failed = false;
  std::int64_t rows = -1;  // changed by a kExecute that succeeded; -1 when the driver does not say
};

// One of the window's three database sets: a connection with its query and
// its transaction. Closed until Connect succeeds.
class ConnectionSet {
 public:
  ConnectionSet(std::shared_ptr<platform::odbc::Environment> environment, const DatabaseDriver& driver);

  // Closes, takes the path as its one parameter line and opens. A failure
  // propagates with the driver's text and leaves the set closed.
  void Connect(const std::string& path);
  bool IsOpen() const { return database_->IsOpen(); }
  const std::string& DriverName() const { return database_->Driver(); }
  // The driver this set was made with, to make another set like it.
  DatabaseDriver Driver() const { return driver_; }
  // "DBQ=" + the path last given (UTF-8); empty when never given one.
  const std::string& ParameterLine() const { return parameterLine_; }

  std::vector<std::string> Tables();
  // Runs a statement that returns no rows; throws OdbcError with the
  // driver's text. The work stays in the transaction until Commit. Returns
  // the rows it changed, -1 when the driver does not say.
  std::int64_t Execute(const std::string& statement, const platform::odbc::Parameters& parameters);
  // Ends the transaction. Nothing to commit on a closed set.
  void Commit();
  // Runs a select and fetches all its rows.
  platform::odbc::Rows Select(const std::string& statement);

  // Told of everything handed to the driver, in order, failed or not: the
  // install log keeps its account of a command this way, and tests see the
  // Access SQL exactly as it is sent. None when empty.
  using StatementObserver = std::function<void(const SentStatement&)>;
  void ObserveStatements(StatementObserver observer) { observer_ = std::move(observer); }
  // Told after each Connect that opened the set: a front end binds its
  // after-connect events here.
  void OnConnected(std::function<void()> handler) { onConnected_ = std::move(handler); }

 private:
  template <typename Send>
  auto Sending(SentStatement::Kind kind, const std::string& statement,
               const platform::odbc::Parameters& parameters, Send send);

  DatabaseDriver driver_;
  std::unique_ptr<platform::odbc::Database> database_;
  std::string parameterLine_;
  StatementObserver observer_;
  std::function<void()> onConnected_;
};

// The window's three sets, each on the same driver.
struct ConnectionSets {
  explicit ConnectionSets(const DatabaseDriver& driver,
                          std::shared_ptr<platform::odbc::Environment> environment =
                              std::make_shared<platform::odbc::Environment>())
      : install(environment, driver), catalog(environment, driver), footprint(environment, driver) {}

  ConnectionSet install;
  ConnectionSet catalog;
  ConnectionSet footprint;
};

}  // namespace torv::catalog
