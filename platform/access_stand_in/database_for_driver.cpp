#include "platform/access_stand_in/database_for_driver.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/access_stand_in/stand_in_database.h"
#include "platform/odbc/odbc_database.h"

namespace torv::platform::access_stand_in {
namespace {

// An unset variable gives a null pointer, which must not reach std::string; the empty result means
// no trace.
std::string TraceFile() {
  const char* file = std::getenv("TORV_SQLITE_TRACE");
  return file ? file : "";
}

}  // namespace

std::string TextFoldingExtension() {
  // A configured value is returned without checking that the file exists. Set but empty, it
  // switches the extension off.
  if (const char* configured = std::getenv("TORV_SQLITE_EXTENSION")) return configured;
#ifdef TORV_SQLITE_TEXT_FOLDING
  // With the error code, a failed lookup counts as a missing file instead of throwing.
  std::error_code error;
  if (std::filesystem::exists(TORV_SQLITE_TEXT_FOLDING, error)) return TORV_SQLITE_TEXT_FOLDING;
#endif
  return {};
}

std::unique_ptr<odbc::Database> DatabaseForDriver(std::shared_ptr<odbc::Environment> environment,
                                                  const std::string& driver, odbc::PathMapper nativePath) {
  if (odbc::IsAccessStandIn(driver)) {
    return std::make_unique<StandInDatabase>(std::move(environment), driver, std::move(nativePath),
                                             TextFoldingExtension(), TraceFile());
  }
  return std::make_unique<odbc::OdbcDatabase>(std::move(environment), driver, std::move(nativePath));
}

DatabaseFactory DatabasesFor(odbc::PathMapper nativePath) {
  return [nativePath = std::move(nativePath)](std::shared_ptr<odbc::Environment> environment,
                                              const std::string& driver) {
    return DatabaseForDriver(std::move(environment), driver, nativePath);
  };
}

}  // namespace torv::platform::access_stand_in
