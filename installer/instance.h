#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/instance_lock.h"
#include "platform/services.h"

namespace torv::installer {

// How long a new start waits for the instance that holds the lock: the
// program an update starts must not be turned away by the one still ending.
inline constexpr std::chrono::seconds kInstanceWait{10};

// Takes the lock of the installer of 'services' (one instance per folder,
// see Services::instanceKey), waiting up to 'wait'. Held until the returned
// object goes. When another instance still holds it, says through 'dialogs'
// that the installer is already running and returns nullptr: the program
// then ends without touching anything.
std::unique_ptr<platform::InstanceLock> LockInstaller(const platform::Services& services,
                                                      platform::Dialogs& dialogs,
                                                      std::chrono::milliseconds wait = kInstanceWait);

}  // namespace torv::installer
