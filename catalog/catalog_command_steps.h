#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/before_first_write.h"
#include "catalog/catalog_command_view.h"
#include "catalog/connection_set.h"
#include "catalog/footprint_generation.h"
#include "catalog/write_checks.h"
#include "platform/counting_dialogs.h"
#include "platform/file_system.h"
#include "support_files/progress_view.h"

namespace torv::catalog {

// The maker's name as the databases know it: the value of :kz, the suffix of
// its pin-list table and the name of its footprint table.
inline constexpr std::string_view kMakerName = kFootprintTable;

// The installer state the installation and the removal read and change.
// References, so that a restart after the database picker sees fresh values.
struct CatalogTarget {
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
  CatalogCommandView& view;
  ProgressView& progress;
  CatalogTarget target;
  // Told of the files the command will change, before its first write.
  BeforeFirstWrite beforeFirstWrite;
};

// The default menu file: the Support folder's "ACE_IEC_MENU.DAT" when neither
// a project template (Edit1) nor a menu file is set.
void ApplyMenuFileDefault(const CatalogCommand& command);

enum class MenuFileCheck {
  kPresent,  // go on
  kRestart,  // the command starts again from its first step
  kStop,     // the command ends here
};

// A missing menu file is reported and OpenDialog3 asks for another. The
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

// Replaces SelectedGroupCodes with the codes of ListBox2's groups in
// ProductGroupTable's order.
void RebuildSelectedGroupCodes(const CatalogCommand& command);

// The statement parameters that bind :kz to the maker's name.
platform::odbc::Parameters MakerParameter();

}  // namespace torv::catalog
