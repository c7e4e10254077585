#pragma once

#include <string>
#include <string_view>

namespace torv::bench {

// A script for the sqlite3 shell that runs what the SQLite3 ODBC driver
// traced (its Tracefile), statement for statement, in the same transactions
// and on the same files: each "-- sqlite3_open: '<file>'" becomes .open,
// .load of 'extension' (when given) and 'parameter' bound to ?1 (the trace
// shows parameters as "?"); the settings the driver runs before it names
// the file follow the .open; comments and timings are left out. '.timer on'
// makes the shell report each statement's time.
std::string ReplayScript(std::string_view trace, const std::string& extension, const std::string& parameter);

// The processor time (user and system) of the statements in the output of
// a script run with ".timer on".
double StatementSeconds(std::string_view shellOutput);

}  // namespace torv::bench
