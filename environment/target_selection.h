#pragma once

#include <functional>
#include <memory>
#include <string>

#include "environment/discovery.h"
#include "environment/target_controls.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/system_services.h"
#include "settings/ini_file.h"

namespace torv::environment {

// Opens the catalog connection on a path; shows its own error box and
// returns whether the connection is open afterwards.
using CatalogOpener = std::function<bool(const std::string& path)>;

// Edit2Change: the selectors follow the path, a ".mdb" path is connected,
// and a success is confirmed unless an update is pending.
void FollowCatalogPath(const std::string& path, TargetControls& controls, const CatalogOpener& openCatalog,
                       bool updatePending, platform::Dialogs& dialogs);

// What BCButton9Click works with.
struct CatalogPicker {
  platform::FileSystem& files;
  platform::Dialogs& dialogs;
  std::string executableDirectory;
  std::string userProfileDir;
  std::string acadVersion;
  std::unique_ptr<settings::IniFile>& settingsIni;  // SettingsIni
  std::string& workingDirectory;                    // WorkingDirectory
};

// BCButton9Click: lets the user pick a catalog database and stores it as
// [BASE] PATH. The current directory is restored however it ends. False when
// the user cancelled.
bool PickCatalogDatabase(const CatalogPicker& picker, TargetControls& controls);

// ComboBox1Change: moves Edit2 to the chosen version's database when it
// exists, else puts the selector back; AcadVersion follows the selector.
void SwitchVersion(const platform::FileSystem& files, AcadTarget& target, TargetControls& controls);

// ComboBox2Change: the same between the ru-RU and en-US databases.
void SwitchLanguage(const platform::FileSystem& files, AcadTarget& target, TargetControls& controls);

// BCButton11Click: opens the maker's notes PDF; the result is not reported.
void OpenDatabaseNotes(platform::Shell& shell, const std::string& executableDirectory);

}  // namespace torv::environment
