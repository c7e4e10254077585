#pragma once

#include <string>
#include <string_view>

#include "catalog/before_first_write.h"
#include "catalog/connection_set.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/front_end.h"
#include "platform/system_services.h"

namespace torv::catalog {

// The maker's footprint table in AutoCAD Electrical's footprint database,
// and the statement that creates it (the installation creates it the same way).
inline constexpr std::string_view kFootprintTable = "ТОРВ";
std::string FootprintTableCreateStatement();
// Empties the maker's table; the installation and the generation each bring
// the whole table, so rows of an earlier run must not stay beside theirs.
std::string FootprintTableClearStatement();
// One footprint row: :f1 CATALOG, :f2 ASSEMBLYCODE, :f3 BLKNAM, :f4 DESCRIPTION.
std::string FootprintInsertStatement();

// What the footprint generation is pointed at.
struct FootprintGenerationTarget {
  std::string catalogPath;          // the generation runs only when it is not empty
  std::string userProfileDir;       // UserProfileDir
  std::string acadVersion;          // AcadVersion, e.g. "2020"
  std::string executableDirectory;  // the installer's folder, ending with "\"
  // Told of the footprint database once it is open, before the first write.
  BeforeFirstWrite beforeFirstWrite;
};

// The "Заполнить таблицу габаритных чертежей" command. Checks the version's
// "ru-RU" footprint_lookup.mdb (whatever the language) and TORV_install.mdb
// first and tells every failure in one box. Then evaluates every source row
// with the series table (data\series-table.json), moving the progress bar by
// one per listed table and letting the window process events between
// tables, and only when rows are ready creates the maker's table or empties
// it (other manufacturers' tables are not touched) and writes them, each
// committed. A generation that matches no row says so and keeps the table;
// otherwise it ends with the "Процесс завершен" box. Returns whether it
// reached that box. Any other failure (a database, a statement, a commit, a
// row the series table cannot be evaluated on, the series file) throws and
// ends the command there; before the first write, the table is as it was.
bool GenerateFootprintTable(ConnectionSets& sets, const FootprintGenerationTarget& target,
                            const platform::FileSystem& files, const platform::Locale& locale,
                            platform::Dialogs& dialogs, platform::CommandView& progress);

}  // namespace torv::catalog
