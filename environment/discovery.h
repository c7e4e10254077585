#pragma once

#include <optional>
#include <string>

#include "environment/target_fields.h"
#include "platform/file_system.h"
#include "platform/system_services.h"
#include "settings/ini_file.h"

namespace torv::environment {

// The AutoCAD Electrical target as discovery finds it; the window keeps
// these in InstallerState under the same names.
struct AcadTarget {
  std::string AcadVersion;
  std::string AcadRelease;
  std::string AcadLanguage;
  std::string SupportDir;
  std::string ImagesDir;
  std::string LibsDir;
  std::string MenuFilePath;
};

// The user's folders that discovery searches. A company may redirect AppData
// and Documents to a server, away from the profile; discovery then searches
// the profile's own folders and the redirected ones, the latter last.
struct UserFolders {
  std::string profile;    // UserProfileDir
  std::string appData;    // %APPDATA%, else profile + "\AppData\Roaming"
  std::string documents;  // the Documents known folder, else profile + "\Documents"
};
// The folders of a profile whose AppData and Documents are not redirected.
UserFolders ProfileFolders(const std::string& userProfileDir);
UserFolders FindUserFolders(const platform::Environment& environment,
                            const platform::KnownFolders& knownFolders, const std::string& userProfileDir);

// Finds Inventor's library folder and AutoCAD Electrical's version, release,
// language and folders by probing fixed folder patterns under the profile's
// AppData and then under folders.appData. Reports nothing.
void DiscoverEnvironment(const platform::FileSystem& files, const UserFolders& folders,
                         const std::string& publicDir, AcadTarget& target, platform::ChoiceView& view);
// After the user or the catalog path chose another version or language
// (target.AcadVersion, target.AcadLanguage): the release, Support, Images and
// library folders and the menu file follow by the same rules, nothing of the
// other version kept. Returns the folder looked for when the chosen version
// has no Support folder of that language; nullopt when found.
std::optional<std::string> FollowVersion(const platform::FileSystem& files, const UserFolders& folders,
                                         const std::string& publicDir, const std::string& units,
                                         AcadTarget& target);

// Proposes the catalog database: the last standard candidate that exists for
// the found version and language (under the profile's "Documents" and "My
// Documents", then under folders.documents), then the path stored in [BASE]
// PATH. Writes [BASE] PATH and PATH_EXTRA through 'settings'.
void DiscoverCatalogPaths(const platform::FileSystem& files, const UserFolders& folders,
                          settings::IniFile& settings, AcadTarget& target, const TargetFields& fields);

}  // namespace torv::environment
