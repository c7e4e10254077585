#pragma once

#include <string>
#include <vector>

#include "environment/discovery.h"
#include "platform/system_services.h"

namespace torv::installer {

// The values that live as long as the program and that several commands
// share. What one command uses alone stays local to it. The AutoCAD
// Electrical target (AcadVersion, AcadRelease, AcadLanguage, SupportDir,
// ImagesDir, LibsDir, MenuFilePath) is the record of discovery.
struct InstallerState : environment::AcadTarget {
  // config.ini [Update] local_date: the date of the installed data.
  platform::Date LocalUpdateDate;
  // status_up.ini [Update] date_global; stays zero when the file has none.
  platform::Date RemoteUpdateDate;
  std::string UserProfileDir;  // USERPROFILE
  std::string PublicDir;       // PUBLIC
  std::string TemplatePath;    // the project template last confirmed
  // The catalog database the commands work on.
  std::string CatalogPath;
  // Table codes of the groups the user chose, in the group table's order.
  std::vector<std::string> ChosenGroupCodes;
  // The current directory saved before a file dialog and restored after it.
  std::string WorkingDirectory;
  // The chosen groups' codes as the last installation or removal took them.
  std::vector<std::string> SelectedGroupCodes;
};

}  // namespace torv::installer
