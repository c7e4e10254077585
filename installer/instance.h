#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/instance_lock.h"

namespace torv::installer {

// How long a new start waits for the instance that holds the lock: the
// program an update starts must not be turned away by the one still ending.
inline constexpr std::chrono::seconds kInstanceWait{10};

// The key of the installer in 'executableDirectory': one instance per
// folder, whatever the letter case of the path.
std::string InstanceKey(const std::string& executableDirectory);

// Takes the lock of the installer in 'executableDirectory', waiting
// up to 'wait'. Held until the returned object goes. When another instance
// still holds it, says that the installer is already running and returns
// nullptr: the program then ends without touching anything.
std::unique_ptr<platform::InstanceLock> LockInstaller(const std::string& executableDirectory,
                                                      platform::Dialogs& dialogs,
                                                      std::chrono::milliseconds wait = kInstanceWait);

}  // namespace torv::installer
