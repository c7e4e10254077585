#pragma once

#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "platform/file_system.h"

namespace torv {

// The filter of the project template dialog.
inline constexpr std::string_view kProjectFileFilter = "Файл проекта wdp|*.wdp";

// The values that the project template choice reads and changes. All
// references point into the core's state and its template dialog.
struct ProjectTemplateFields {
  // The template dialog's remembered file: set when the user confirms a file, kept
  // when the dialog is cancelled, and read again on every run.
  std::string& dialogFileName;
  std::string& workingDirectory;  // saved before the dialog, made current after it
  std::string& templatePath;      // the file confirmed last, shown as the template
  std::string& libsDir;           // "iec2" replaced by the template's library folder
  std::string& menuFilePath;      // SupportDir + the template's icon-menu file
  const std::string& supportDir;
};

// The project template choice: asks for a project file (.wdp) and
// applies its "+[1]" (library folders) and "+[2]" (icon-menu file) lines to
// LibsDir and MenuFilePath. Of the ";"-separated library folders the first
// one under "%SL_DIR%" replaces "iec2" ("%SL_DIR%a/b/" gives "a\b"); a list
// that starts with a drive or UNC folder and has none leaves LibsDir alone.
// A menu file is a plain name in SupportDir or an existing .dat file by its
// full path; any other path is ignored. 'showTemplatePath' shows a newly confirmed path
// at once. The project file is read as UTF-8 (a byte-order mark
// skipped) when it is valid UTF-8, else as Windows-1251. The current
// directory is restored however the choice ends; a file that cannot be read
// throws PlatformError, with the fields set so far kept.
// Applies a project file's "+[1]" and "+[2]" lines to LibsDir and
// MenuFilePath as the choice does, without a dialog: again after the folders
// followed another version. A file that cannot be read throws PlatformError.
void ApplyProjectTemplate(platform::FileSystem& files, const std::string& projectFile,
                          const ProjectTemplateFields& fields);

void ChooseProjectTemplate(platform::FileSystem& files, platform::Dialogs& dialogs,
                           const ProjectTemplateFields& fields,
                           const std::function<void(const std::string&)>& showTemplatePath);

}  // namespace torv
