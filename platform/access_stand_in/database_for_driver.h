#pragma once

#include <memory>
#include <string>

#include "platform/database_factory.h"
#include "platform/odbc/database.h"
#include "platform/odbc/odbc_environment.h"

namespace torv::platform::access_stand_in {

// The SQLite extension the stand-in has the driver load to fold Cyrillic
// letter case: TORV_SQLITE_EXTENSION, else the one this build made; empty
// when there is none.
std::string TextFoldingExtension();

// The database for a driver: the Access stand-in for "SQLite3" (whatever
// the face: under Wine the program reaches the host's SQLite3 driver too),
// the driver itself for every other one. The stand-in loads its text
// folding extension from TORV_SQLITE_EXTENSION, else from where this build
// made it; without one it folds only Latin letters. With TORV_SQLITE_TRACE
// naming a file, the driver traces every statement it runs there.
std::unique_ptr<odbc::Database> DatabaseForDriver(std::shared_ptr<odbc::Environment> environment,
                                                  const std::string& driver, odbc::PathMapper nativePath);

// DatabaseForDriver on the paths a face gives its drivers: what both faces
// bind as platform::Services::databases.
DatabaseFactory DatabasesFor(odbc::PathMapper nativePath);

}  // namespace torv::platform::access_stand_in
