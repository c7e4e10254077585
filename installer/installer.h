#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_command_steps.h"
#include "catalog/connection_set.h"
#include "catalog/removal.h"
#include "downloads/model_package.h"
#include "downloads/update_check.h"
#include "environment/target_fields.h"
#include "installer/backups.h"
#include "installer/handler_runner.h"
#include "installer/install_log.h"
#include "installer/installer_state.h"
#include "installer/recording_dialogs.h"
#include "installer/recording_file_system.h"
#include "installer/runner_command_view.h"
#include "platform/counting_dialogs.h"
#include "platform/front_end.h"
#include "platform/services.h"
#include "settings/installer_settings.h"
#include "support_files/project_template.h"

namespace torv::installer {

// The installer without its front end: owns the program-wide state and the
// three database connection sets (install, catalog, footprint), and runs one
// method per command through its handler runner. A front end (the window,
// the console program) shows what the core reports through its two roles
// and hands each user command to the method of the same use case.
class Installer {
 public:
  // The services and the front end are not owned and must outlive the core.
  Installer(const platform::Services& services, const platform::FrontEnd& view);
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;

  // The startup sequence: what the last update left is finished, then the
  // update check, source database, discovery and the catalog connection.
  // 'updateStart' says what becomes of an update that is due (reported
  // through UpdateDue() only, or started). While an update script still
  // runs, the start says so and ends before it touches any file.
  void Start(downloads::UpdateStart updateStart = downloads::UpdateStart::kRestart);
  // The startup started an update, or found one being installed: the
  // program is to end without being used.
  bool TerminateRequested() const { return terminateRequested_; }
  // The start found an update being installed and did nothing.
  bool UpdateUnderWay() const { return updateUnderWay_; }
  // The published data is newer than the installed.
  bool UpdateDue() const { return updateDue_; }

  // The catalog path changed: the selectors follow it and a database is
  // connected.
  void CatalogPathChanged(const std::string& path);
  // The catalog database picker; a chosen file is stored and connected.
  void PickCatalog();
  // The version or language selector changed by the user: the catalog path
  // moves to that version's or language's database, or the selector goes
  // back; the folders follow.
  void SwitchVersion();
  void SwitchLanguage();
  // The same for a version or language given by the caller. Whether it took
  // shows in State().AcadVersion and State().AcadLanguage.
  void UseVersion(const std::string& version);
  void UseLanguage(const std::string& language);
  // The product groups chosen, by their table codes; codes of no group are
  // left out.
  void UseGroups(const std::vector<std::string>& codes);
  // The project template choice.
  void ChooseTemplate();
  // The 3D model folder choice.
  void ChooseModelFolder();

  // What the window asks in a dialog, given by the caller (the unattended
  // program's options), each run as its dialog's use case with that answer:
  // a catalog database stored and connected as the picker does, a project
  // template applied as its choice does, the 3D model folder as chosen.
  void UseCatalog(const std::string& path);
  void UseTemplate(const std::string& path);
  void UseModelFolder(const std::string& folder);
  // The icon menu file that the installation and the removal patch.
  void UseMenuFile(const std::string& path);
  // Warnings a front end printed instead of showing them as errors (a failed
  // update check at the start): the next record of the install log keeps them.
  void NoteWarnings(const std::vector<std::string>& warnings) {
    warnings_.insert(warnings_.end(), warnings.begin(), warnings.end());
  }
  // The install log goes to this file instead of the local data folder's.
  void UseInstallLog(const std::string& path) { installLogPath_ = path; }

  // The catalog commands, with how they ended: whether they reached their
  // closing message, and the error boxes of their last run.
  catalog::CommandOutcome Install();
  catalog::CommandOutcome Remove();
  // What Remove would take out now.
  catalog::RemovalPlan PlanRemoval();
  catalog::CommandOutcome GenerateFootprints();
  void TestConnection();

  // The backups the catalog commands made, newest first.
  std::vector<Backup> Backups();
  // Deletes a backup, the first one of a file too; false (with its error
  // box) when there is no such backup or it cannot be removed.
  bool DeleteBackup(const std::string& name);
  // Puts a backup's files back after backing up the current ones. Refused
  // while AutoCAD Electrical runs or a database of it is open elsewhere.
  catalog::CommandOutcome RestoreBackup(const std::string& name);
  // The install log's record of the last installation, removal, footprint
  // generation or restore.
  const CommandRecord& LastRecord() const { return lastRecord_; }
  // Whether an unpack started by the 3D step is still watched.
  bool UnpackUnderWay() const { return unpackJob_.has_value(); }

  // The 3D step as the installation ends with it: download, unpack started.
  downloads::ModelPackageReport DownloadModels();
  // The unpack timer's tick: waits for 7-Zip, then cleans up and reports.
  void CheckUnpack();

  void OpenManualUpdate();
  void OpenDatabaseNotes();
  // The lines of the update news.
  std::vector<std::string> News() const;
  // The date of this program's release: no older update is installed.
  static platform::Date ReleaseDate();

  // Runs a command of the front end's own (a move between the group lists)
  // as the core runs its commands.
  void Run(const std::function<void()>& command) { runner_.Run(command); }
  // A long command runs: the front end waits for its end before it closes.
  bool Busy() const { return runner_.Busy(); }

  const InstallerState& State() const { return state_; }
  catalog::ConnectionSets& Databases() { return databases_; }

 private:
  void StartUp(downloads::UpdateStart updateStart);
  bool PickCatalogFile(platform::Dialogs& dialogs);
  void ChooseTemplateWith(platform::Dialogs& dialogs);
  void ChooseModelFolderWith(platform::Dialogs& dialogs);
  // Runs a command that writes as a long command and appends its record to
  // the install log; 'withGroups' when it works on the chosen groups.
  catalog::CommandOutcome Recorded(const std::string& name, bool withGroups,
                                   const std::function<catalog::CommandOutcome()>& command);
  // The backups of the local data folder; throws when there is none.
  BackupStore Store() const;
  // Backs up the files before a command's first write, keeping the backup
  // 'inUse' whatever its age.
  void BackUpBeforeWriting(const std::vector<std::string>& files, const std::string& inUse = {});
  void AppendToLog(const CommandRecord& record);
  // A box shown outside a command, with its answer.
  void LogBox(const platform::MessageBox& box, platform::MessageButton answer);
  void AppendTextToLog(const std::string& text);
  void FollowCatalogPath();
  // After a change of the chosen version or language, the folders follow.
  void FollowChosenVersion();
  // A catalog command is refused while AutoCAD Electrical runs.
  bool AutoCadRunning();
  // The installation and the removal are refused for a version without its
  // folders.
  bool FoldersMissing();
  catalog::CatalogCommand CatalogCommandOnState();
  // A new catalog path runs its change at once, before the caller goes on.
  void SetCatalogPath(const std::string& path);
  environment::TargetFields TargetFieldsOfState();
  // The catalog database picker, run from inside the running command.
  bool PickCatalogDatabase();
  // The state the project template reads and changes.
  ProjectTemplateFields TemplateFields();
  downloads::ModelPackageContext ModelPackageServices(std::string downloadServer) const;
  downloads::ModelPackageReport RunModelPackage();
  // config.ini's installer settings, read at each use so that an
  // administrator's change applies without a restart.
  settings::InstallerSettings ConfiguredSettings() const;

  // Every box the core and its commands show passes here, is noted for the
  // install log and counted.
  RecordingDialogs recording_;
  platform::CountingDialogs dialogs_;
  platform::Services services_;
  platform::FrontEnd view_;
  HandlerRunner runner_;
  // The front end's command view as the subsystems' commands get it.
  RunnerCommandView commandView_;
  InstallerState state_;
  catalog::ConnectionSets databases_;
  bool terminateRequested_ = false;
  bool updateDue_ = false;
  bool updateUnderWay_ = false;
  // The project file dialog's remembered file, kept across runs and cancels.
  std::string templateDialogFileName_;
  // The version and language the target folders were found for.
  std::string foldersVersion_;
  std::string foldersLanguage_;
  // The folder that the chosen version lacks; none when it has its folders.
  std::optional<std::string> missingFolders_;
  // The unpack that the timer watches, kept until it has finished with it.
  std::optional<downloads::UnpackJob> unpackJob_;
  // The catalog commands' files, their changes noted for the install log.
  RecordingFileSystem files_;
  // The record of the command that runs, and of the last one.
  CommandRecord* record_ = nullptr;
  CommandRecord lastRecord_;
  std::string installLogPath_;
  std::vector<std::string> warnings_;
};

}  // namespace torv::installer
