#pragma once

#include <memory>
#include <string>

#include "platform/odbc/database.h"
#include "platform/odbc/odbc_environment.h"

namespace torv::platform::access_stand_in {

// The database for a driver: the Access stand-in for "SQLite3" (whatever
// the face: under Wine the program reaches the host's SQLite3 driver too),
// the driver itself for every other one. The stand-in loads its text
// folding extension from TORV_SQLITE_EXTENSION, else from where this build
// made it; without one it folds only Latin letters.
std::unique_ptr<odbc::Database> DatabaseForDriver(std::shared_ptr<odbc::Environment> environment,
                                                  const std::string& driver, odbc::PathMapper nativePath);

}  // namespace torv::platform::access_stand_in
