#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/connection_set.h"
#include "platform/dialogs.h"

namespace torv::catalog {

// Closes the set, gives it the one line "DBQ=" + path and opens it. A
// failure propagates with the driver's text; the set stays closed.
void ConnectDatabase(ConnectionSet& set, const std::string& path);

// Opens the catalog set on the catalog path. A failure shows the
// start-up error box and leaves the set closed; returns whether it opened.
bool OpenCatalog(ConnectionSet& catalog, const std::string& catalogPath, platform::Dialogs& dialogs);

// The catalog path with its first "default_cat.mdb" (letter case as written)
// replaced by "footprint_lookup.mdb"; other paths come back unchanged.
std::string FootprintPathOf(const std::string& catalogPath);

// Opens the footprint set on FootprintPathOf(catalogPath). A failure shows
// its error box and returns false with the set closed.
bool ConnectFootprintDatabase(ConnectionSet& footprint, const std::string& catalogPath,
                              platform::Dialogs& dialogs);

// The user tables of an open set, in the driver's order.
std::vector<std::string> ListTables(ConnectionSet& set);
// Whether a table list holds a name, letter case ignored.
bool ListsTable(const std::vector<std::string>& tables, std::string_view name);

// Runs one statement that returns no rows. Only the execution is guarded: a
// failure shows errorPrefix + the driver's text and the work goes on; the
// commit runs after a failure too, and its own failure propagates.
void RunStatement(ConnectionSet& set, const std::string& statement,
                  const platform::odbc::Parameters& parameters, const std::string& errorPrefix,
                  platform::Dialogs& dialogs);

// Runs a select on the set and fetches all rows at once.
platform::odbc::Rows ReadRows(ConnectionSet& set, const std::string& selectStatement);

// "[" + name + "]"; throws PlatformError for a name holding "]" (Access
// forbids it in names, and brackets cannot hold it).
std::string BracketedName(const std::string& name);

}  // namespace torv::catalog
