#pragma once

#include <string>

namespace torv::platform::windows {

// The path an ODBC driver is given for a database file: on Windows the path
// itself. Under Wine, odbc32 hands the calls to the host's unixODBC, whose
// drivers open host paths, so there it is the host path of the file (a
// relative path taken from the current folder); empty when there is none.
std::string DatabaseFilePath(const std::string& windowsPath);

}  // namespace torv::platform::windows
