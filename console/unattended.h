#pragma once

#include <chrono>

#include "console/console_dialogs.h"
#include "console/options.h"
#include "platform/console.h"
#include "platform/services.h"

namespace torv::console {

// Runs one command of the unattended program on the installer's core and
// returns its exit status. 'services' show their messages through 'dialogs';
// 'tick' is how long it waits between two looks at the unpack.
int RunUnattended(const Options& options, const platform::Services& services, ConsoleDialogs& dialogs,
                  platform::Console& console, std::chrono::milliseconds tick = std::chrono::seconds(1));

}  // namespace torv::console
