#pragma once

#include <functional>
#include <memory>
#include <string>

#include "environment/discovery.h"
#include "environment/target_fields.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/system_services.h"
#include "settings/ini_file.h"

namespace torv::environment {

// Opens the catalog connection on a path; shows its own error box and
// returns whether the connection is open afterwards.
using CatalogOpener = std::function<bool(const std::string& path)>;

// The catalog path changed: the selectors follow it, a ".mdb" path is connected,
// and a success is confirmed unless an update is pending.
void FollowCatalogPath(const std::string& path, platform::ChoiceView& view, const CatalogOpener& openCatalog,
                       bool updatePending, platform::Dialogs& dialogs);

// What the catalog database picker works with.
struct CatalogPicker {
  platform::FileSystem& files;
  platform::Dialogs& dialogs;
  std::string executableDirectory;
  std::string userProfileDir;
  std::string acadVersion;
  std::unique_ptr<settings::IniFile>& settingsIni;  // SettingsIni
  std::string& workingDirectory;                    // WorkingDirectory
};

// The catalog database picker: lets the user pick a catalog database and stores it as
// [BASE] PATH. The current directory is restored however it ends. False when
// the user cancelled.
bool PickCatalogDatabase(const CatalogPicker& picker, const TargetFields& fields);

// The version chosen: moves the catalog path to that version's database when it
// exists, else puts the selector back; AcadVersion follows the selector.
void SwitchVersion(const platform::FileSystem& files, AcadTarget& target, const TargetFields& fields);

// The language chosen: the same between the ru-RU and en-US databases.
void SwitchLanguage(const platform::FileSystem& files, AcadTarget& target, const TargetFields& fields);

// Opens the maker's notes PDF; the result is not reported.
void OpenDatabaseNotes(platform::Shell& shell, const std::string& executableDirectory);

}  // namespace torv::environment
