#include "downloads/update_check.h"

#include <optional>
#include <vector>

#include "downloads/http_download.h"
#include "downloads/server_address.h"
#include "downloads/update_attempts.h"
#include "downloads/update_date.h"
#include "downloads/update_files.h"
#include "downloads/update_release.h"
#include "downloads/update_scripts.h"
#include "platform/errors.h"
#include "platform/windows_path.h"
#include "settings/installer_settings.h"

namespace torv::downloads {
namespace {

constexpr char kStatusFile[] = "data\\status_up.ini";
constexpr char kDefaultLocalDate[] = "09.09.1999";
constexpr char kLead[] = "Обновление не установлено: ";
// Starts of one date_global's update before the check gives up on it: the
// first, and one more after a failure.
constexpr int kUpdateTries = 2;

// A setting's file: relative paths are below the executable's folder.
std::string SettingPath(const std::string& setting, const std::string& executableDirectory) {
  return platform::windows_path::Absolute(setting, executableDirectory);
}

// The date stored under [Update] 'key' of the settings file; nullopt after
// telling the user when it does not read.
std::optional<platform::Date> StoredDate(const UpdateServices& services, const settings::IniFile& file,
                                         const std::string& text) {
  if (auto date = ReadUpdateDate(services.locale, text)) return date;
  services.dialogs.Error("Не удалось распознать дату обновления «" + text + "» в файле:\r\n" +
                         platform::windows_path::Absolute(file.Path(), services.executableDirectory));
  return std::nullopt;
}

// The keys a manifest may be signed with: the one built in and the one
// config.ini names. nullopt after telling the user when there is none or the
// named one cannot be read.
std::optional<std::vector<std::string>> TrustedKeys(const UpdateServices& services,
                                                    const settings::InstallerSettings& installer) {
  std::vector<std::string> keys;
  if (!services.releaseKeyPem.empty()) keys.push_back(services.releaseKeyPem);
  if (!installer.publicKey.empty()) {
    try {
      keys.push_back(services.files.ReadFile(SettingPath(installer.publicKey, services.executableDirectory)));
    } catch (const platform::PlatformError& error) {
      services.dialogs.Error(std::string(kLead) + "не удалось прочитать ключ проверки обновлений:\r\n" +
                             error.what());
      return std::nullopt;
    }
  }
  if (keys.empty()) {
    services.dialogs.Error(std::string(kLead) +
                           "программа собрана без ключа проверки обновлений, и в config.ini не указан файл "
                           "ключа ([Update] PublicKey).");
    return std::nullopt;
  }
  return keys;
}

// Fetches and checks the release, writes the scripts and starts them; false
// after telling the user why no update started.
bool StartUpdate(const UpdateServices& services, const UpdateState& state, const DownloadContext& download,
                 const settings::InstallerSettings& installer, const std::string& dateGlobal) {
  const std::string& folder = services.executableDirectory;
  settings::IniFile& config = *state.SettingsIni;
  // The start has said why (FinishUpdate): the files must be put back first.
  if (services.files.FileExists(folder + update_files::kRestoreFailedMarker)) return false;
  if (UpdateAttempts(config, dateGlobal) >= kUpdateTries) {
    const std::string archive = folder + update_files::kArchive;
    services.dialogs.Error(std::string(kLead) + "обновление от " + dateGlobal +
                           " не удалось установить за две попытки, программа работает в прежней версии." +
                           (services.files.FileExists(archive) ? "\r\nАрхив обновления: " + archive : ""));
    return false;
  }
  const auto keys = TrustedKeys(services, installer);
  if (!keys) return false;
  services.files.CreateDirectories(folder + "7z");
  const ReleaseCheck check{services.verifier, services.locale, *keys, state.RemoteUpdateDate, dateGlobal};
  if (auto failure = FetchRelease(state.download, download, installer.server, check)) {
    services.dialogs.Error(*failure);
    return false;
  }
  // What an earlier try unpacked must not be moved into place with this one.
  if (services.files.DirectoryExists(folder + update_files::kStaging))
    services.files.RemoveTree(folder + update_files::kStaging);
  services.files.WriteFileAtomic(folder + update_files::kRestartScript,
                                 CmdRunScript(services.updateStart == UpdateStart::kRestart));
  // Written and run in the executable's folder, where its relative names
  // point, whatever the current directory.
  services.files.WriteFileAtomic(folder + update_files::kUpdateScript, CmdUpdateScript());
  RecordUpdateAttempt(config, dateGlobal);
  services.shell.Open("", folder + update_files::kUpdateScript, "", folder, platform::ShowCommand::kNormal);
  return true;
}

}  // namespace

UpdateCheckResult RunUpdateCheck(const UpdateServices& services, const UpdateState& state,
                                 const std::function<void(const std::string&)>& showUpdateDate) {
  const std::string& folder = services.executableDirectory;
  const settings::InstallerSettings installer = settings::ReadInstallerSettings(*state.SettingsIni);
  DownloadContext download{services.files, services.network, folder, {}};
  download.bounds = services.bounds;
  try {
    if (!installer.caBundle.empty())
      download.extraCaPem = services.files.ReadFile(SettingPath(installer.caBundle, folder));
  } catch (const platform::PlatformError& error) {
    services.dialogs.Error(std::string(" Ошибка скачивания файла: ") + error.what());
  }
  DownloadContext statusDownload = download;
  statusDownload.totalLimit = services.bounds.status;
  statusDownload.maxBytes = kStatusFileCap;
  getfile(state.download, statusDownload, ServerUrl(installer.server, "/ftp/autocad/status_up.ini"),
          kStatusFile);

  const std::string storedLocalDate = state.SettingsIni->Read("Update", "local_date");
  if (!storedLocalDate.empty()) showUpdateDate("Дата обновления: " + storedLocalDate);
  if (storedLocalDate.empty()) state.SettingsIni->Write("Update", "local_date", kDefaultLocalDate);
  const auto localDate =
      StoredDate(services, *state.SettingsIni, state.SettingsIni->Read("Update", "local_date"));
  if (!localDate) return {};
  state.LocalUpdateDate = *localDate;

  const std::string noAnswer =
      "Проверьте наличие подключения к интернету и даты последнего обновления в файле:\r\n" + folder +
      kStatusFile;
  try {
    state.SettingsIni = std::make_unique<settings::IniFile>(services.files, folder + kStatusFile);
  } catch (const platform::PlatformError&) {
    // The server's answer, not the user's settings: as good as none.
    services.dialogs.Error(noAnswer +
                           "\r\nФайл, полученный с сервера, не является текстом в известной "
                           "кодировке.");
    return {};
  }
  const std::string globalDate = state.SettingsIni->Read("Update", "date_global");
  if (globalDate.empty()) {
    services.dialogs.Error(noAnswer);
    return {};
  }
  const auto remoteDate = StoredDate(services, *state.SettingsIni, globalDate);
  if (!remoteDate) return {};
  state.RemoteUpdateDate = *remoteDate;
  // Never back to a release older than the program or than the data.
  if (!(state.LocalUpdateDate < state.RemoteUpdateDate && services.releaseDate < state.RemoteUpdateDate))
    return {};
  if (services.updateStart == UpdateStart::kReportOnly) return {.updateDue = true};

  state.SettingsIni = std::make_unique<settings::IniFile>(services.files, folder + "config.ini");
  return {StartUpdate(services, state, download, installer, globalDate), true};
}

}  // namespace torv::downloads
