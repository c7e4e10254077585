#pragma once

#include <string>

#include "platform/system_services.h"

namespace torv::installer {

// The installer's folder in the user's local application data, ending with
// "\": %LOCALAPPDATA%, else the profile's "AppData\Local", + "ТОРВ AutoCAD
// Installer\". Holds the install log and the backups, not AutoCAD's folders.
// Empty when neither variable is set.
std::string LocalDataFolder(const platform::Environment& environment);

}  // namespace torv::installer
