#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/before_first_write.h"
#include "catalog/connection_set.h"
#include "catalog/footprint_generation.h"
#include "catalog/write_checks.h"
#include "platform/counting_dialogs.h"
#include "platform/file_system.h"
#include "platform/front_end.h"

namespace torv::catalog {

// The maker's name as the databases know it: the value of :kz, the suffix of
// its pin-list table and the name of its footprint table.
inline constexpr std::string_view kMakerName = kFootprintTable;

// The installer state the installation and the removal read and change.
// References, so that a restart after the database picker sees fresh values.
struct CatalogTarget {
  const std::string& catalogPath;
  // The codes of the groups the user chose, in ProductGroupTable's order.
  const std::vector<std::string>& chosenGroupCodes;
  std::string& menuFilePath;                     // MenuFilePath
  std::vector<std::string>& selectedGroupCodes;  // SelectedGroupCodes
  const std::string& supportDir;
  const std::string& imagesDir;
  const std::string& libsDir;
  const std::string& userProfileDir;
  const std::string& acadVersion;
  const std::string& acadRelease;
};

// What the two commands work with. Nothing here is owned.
struct CatalogCommand {
  ConnectionSets& sets;
  platform::FileSystem& files;
  // Counts the error boxes: a run that showed any closes with their number.
  platform::CountingDialogs& dialogs;
  // The project template's path as shown, and the 3D model folder.
  platform::ChoiceView& choices;
  // The progress bar and the status panels.
  platform::CommandView& progress;
  CatalogTarget target;
  // The catalog database picker: a chosen file reopens the catalog
  // connection. False when the user cancelled.
  std::function<bool()> pickCatalog;
  // The 3D model step; it downloads only when the models are wanted.
  std::function<void()> downloadModels;
  // Told of the files the command will change, before its first write.
  BeforeFirstWrite beforeFirstWrite;
};

// The menu file the command works on: MenuFilePath, else, when no project
// template is shown either, the Support folder's "ACE_IEC_MENU.DAT".
std::string MenuFileInUse(const CatalogCommand& command);
// MenuFilePath becomes MenuFileInUse.
void ApplyMenuFileDefault(const CatalogCommand& command);

enum class MenuFileCheck {
  kPresent,  // go on
  kRestart,  // the command starts again from its first step
  kStop,     // the command ends here
};

// A missing menu file is reported and the menu file dialog asks for another. The
// current run ends: it starts again when a file was chosen and MenuFilePath
// then contains ".DAT" (letter case as written); a cancelled dialog or
// another name stops the command with nothing done.
MenuFileCheck CheckMenuFile(const CatalogCommand& command);

// How a command ended: whether it reached its closing message, and the error
// boxes its last run showed before it.
struct CommandOutcome {
  bool finished = false;
  int errors = 0;
  // Refused for a while only, with nothing written: AutoCAD Electrical runs
  // or holds a database, an unpack is under way.
  bool retryLater = false;
};

// The closing message of a run: 'success' as a confirmation when it showed
// no error box, else 'withErrors' followed by their number, as an error box.
CommandOutcome CloseCommand(const CatalogCommand& command, const std::string& success,
                            const std::string& withErrors);

// The checks of the installation and the removal before their first write:
// the Support and library folders, the catalog and footprint databases, the
// menu files to patch and the maker's menu page. The installation adds its
// databases.
WriteChecks TargetChecks(const CatalogCommand& command);

// The checks have passed and the first write comes: beforeFirstWrite is told
// of the catalog and footprint databases and the menu files to patch.
void BeforeWriting(const CatalogCommand& command);

// The run works on the groups chosen now: they become SelectedGroupCodes.
void RebuildSelectedGroupCodes(const CatalogCommand& command);

// The statement parameters that bind :kz to the maker's name.
platform::odbc::Parameters MakerParameter();

}  // namespace torv::catalog
