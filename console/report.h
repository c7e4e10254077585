#pragma once

#include <string>

#include "installer/install_log.h"

namespace torv::console {

// What a command did, for the user: rows per table, files, menu files,
// footprint rows, the backup and the time.
std::string ReportText(const installer::CommandRecord& record, const std::string& decimalSeparator);

}  // namespace torv::console
