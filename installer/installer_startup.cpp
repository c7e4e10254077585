// The startup sequence: brings a fresh process to a front end that describes
// the machine, before it is shown.
#include "catalog/database_operations.h"
#include "downloads/download_state.h"
#include "downloads/release_date.h"
#include "downloads/release_key.h"
#include "downloads/update_check.h"
#include "environment/discovery.h"
#include "installer/installer.h"
#include "platform/errors.h"

namespace torv::installer {

platform::Date Installer::ReleaseDate() { return downloads::ReleaseDate(); }

void Installer::Start(downloads::UpdateStart updateStart) {
  runner_.Run([this, updateStart] { StartUp(updateStart); });
}

// The order matters: the update check supplies the dates that following a catalog compares, and
// the folders are discovered before a catalog path is looked for. An exception ends the remaining
// steps.
void Installer::StartUp(downloads::UpdateStart updateStart) {
  platform::FileSystem& files = services_.files;
  const std::string& folder = services_.executableDirectory;
  downloads::UpdateServices update{files,
                                   services_.shell,
                                   services_.clock,
                                   services_.locale,
                                   services_.dialogs,
                                   services_.network,
                                   services_.verifier,
                                   folder,
                                   std::string(downloads::ReleasePublicKey()),
                                   downloads::ReleaseDate(),
                                   updateStart};
  update.tempFolder = services_.environment.Get("TEMP").value_or("");
  // Its files, the executable among them, are being replaced.
  if (downloads::UpdateUnderWay(update)) {
    services_.dialogs.Confirm(
        "Идёт установка обновления программы. Дождитесь её окончания и запустите программу снова.");
    // Returns before the first deletion or write in the program's folder, and leaves both flags
    // for the front end to read.
    updateUnderWay_ = true;
    terminateRequested_ = true;
    return;
  }
  // The settings file the steps read and write; the update check leaves it
  // on the status file or on config.ini.
  std::unique_ptr<settings::IniFile> settingsIni;
  // Called again before later steps that need config.ini, since settingsIni may by then stand on
  // another file.
  const auto openConfig = [&] {
    settingsIni = std::make_unique<settings::IniFile>(files, folder + "config.ini");
  };

  state_.MenuFilePath.clear();
  // The script a finished self-update leaves behind.
  if (files.FileExists(folder + "cmdrun.cmd")) files.DeleteFile(folder + "cmdrun.cmd");
  if (!files.DirectoryExists(folder + "data")) files.CreateDirectories(folder + "data");
  // FinishUpdate dereferences the pointer, so config.ini must be open before it.
  openConfig();

  downloads::FinishUpdate(update, *settingsIni);
  downloads::DownloadState download;
  const auto checked = downloads::RunUpdateCheck(
      update, {state_.LocalUpdateDate, state_.RemoteUpdateDate, settingsIni, download},
      [this](const std::string& text) { view_.choices.ShowUpdateDate(text); });
  // Only noted here; the rest of the start still runs, whatever the check answered.
  terminateRequested_ = checked.terminateRequested;
  updateDue_ = checked.updateDue;

  // An unset variable becomes an empty string. Both values must be in place before the folders are
  // looked up below.
  state_.UserProfileDir = services_.environment.Get("USERPROFILE").value_or("");
  state_.PublicDir = services_.environment.Get("PUBLIC").value_or("");

  const std::string installDatabase = folder + "TORV_install.mdb";
  // The install database is optional at this point: without it no connection is made and
  // config.ini keeps its entry.
  if (files.FileExists(installDatabase)) {
    try {
      catalog::ConnectDatabase(databases_.install, installDatabase);
    } catch (const platform::PlatformError& error) {
      // Still ends the start here; the report says which database failed.
      throw platform::PlatformError("Не удалось открыть базу установки:\r\n" + installDatabase + "\r\n\r\n" +
                                    error.what());
    }
    openConfig();
    // Written only after the connection succeeded, so the path stored is one that could be opened.
    settingsIni->Write("BASE", "Install_base", installDatabase);
  } else {
    openConfig();
  }

  const environment::UserFolders userFolders =
      environment::FindUserFolders(services_.environment, services_.knownFolders, state_.UserProfileDir);
  environment::DiscoverEnvironment(files, userFolders, state_.PublicDir, state_, view_.choices);
  // Marks the discovered pair as already followed. This has to precede the catalog search, which
  // can reach FollowChosenVersion through SetCatalogPath and would otherwise resolve the same
  // folders a second time.
  foldersVersion_ = state_.AcadVersion;
  foldersLanguage_ = state_.AcadLanguage;
  // A path set before the start is kept and no search is made.
  if (state_.CatalogPath.empty())
    environment::DiscoverCatalogPaths(files, userFolders, *settingsIni, state_, TargetFieldsOfState());
}

}  // namespace torv::installer
