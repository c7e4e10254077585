#pragma once

#include <string>

#include "catalog/connection_set.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"

namespace torv::catalog {

// The "Тест подключения к базе" command: reports the catalog and footprint
// connections in "лог.txt" in the executable's folder (replaced whole).
// Reopens the footprint set on FootprintPathOf(catalogPath), showing its
// error box on failure; shows nothing else. A failed write propagates.
void RunConnectionTest(ConnectionSets& sets, const std::string& catalogPath, platform::Dialogs& dialogs,
                       platform::FileSystem& files, const std::string& executableDirectory);

}  // namespace torv::catalog
