#pragma once

#include <string>
#include <string_view>

namespace torv::bench {

// Commands for the sqlite3 shell that run what the SQLite3 ODBC driver
// traced (its Tracefile), statement for statement, in the same transactions
// and on the same files: each "-- sqlite3_open: '<file>'" becomes .open,
// .load of 'extension' (when given) and 'parameter' bound to ?1 (the trace
// shows parameters as "?"); the settings the driver runs before it names
// the file follow the .open; each connection keeps a slot of the shell's
// until its "-- sqlite3_close", and the script ends with none open;
// comments and timings are left out.
std::string ReplayScript(std::string_view trace, const std::string& extension, const std::string& parameter);

// The processor time (user and system) of the statements that ran after
// ".timer on", read from the shell's output.
double StatementSeconds(std::string_view shellOutput);

}  // namespace torv::bench
