#pragma once

#include <string_view>

#include "platform/system_services.h"

namespace torv::platform {

// Whether a running process has the executable name 'name' ("7zG.exe",
// "acad.exe"); the letters a to z compare without regard to case, other
// characters exactly.
bool IsProcessRunning(const ProcessList& processes, std::string_view name);

}  // namespace torv::platform
