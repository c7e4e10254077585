#include "catalog/connection_set.h"

#include <algorithm>

#include "platform/access_stand_in/database_for_driver.h"

namespace torv::catalog {
namespace {

constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";
constexpr const char* kAceDriver = "Microsoft Access Driver (*.mdb, *.accdb)";

}  // namespace

std::string ChooseDriver(const std::string& configured, const std::vector<std::string>& installed) {
  const auto has = [&](const std::string& name) {
    return std::find(installed.begin(), installed.end(), name) != installed.end();
  };
  // A 64-bit process sees only the 64-bit ACE driver on most workstations.
  if (configured == kAccessDriver && !has(kAccessDriver) && has(kAceDriver)) return kAceDriver;
  return configured;
}

ConnectionSet::ConnectionSet(std::shared_ptr<platform::odbc::Environment> environment,
                             const DatabaseDriver& driver)
    : driver_(driver),
      database_(platform::access_stand_in::DatabaseForDriver(std::move(environment), driver.name,
                                                             driver.nativePath)) {}

void ConnectionSet::Connect(const std::string& path) {
  database_->Close();
  parameterLine_ = "DBQ=" + path;
  database_->Open(path);
}

std::int64_t ConnectionSet::Execute(const std::string& statement,
                                    const platform::odbc::Parameters& parameters) {
  const std::int64_t rows = database_->Execute(statement, parameters);
  if (observer_) observer_(statement, rows);
  return rows;
}

void ConnectionSet::Commit() {
  if (database_->IsOpen()) database_->Commit();
}

}  // namespace torv::catalog
