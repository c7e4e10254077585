#include "downloads/update_check.h"

#include <optional>
#include <vector>

#include "downloads/http_download.h"
#include "downloads/server_address.h"
#include "downloads/signed_download.h"
#include "downloads/update_date.h"
#include "downloads/update_scripts.h"
#include "platform/errors.h"
#include "platform/windows_path.h"
#include "settings/date_text.h"
#include "settings/installer_settings.h"

namespace torv::downloads {
namespace {

constexpr char kStatusFile[] = "data\\status_up.ini";
constexpr char kDefaultLocalDate[] = "09.09.1999";
// The maker's key as shipped in the runtime "data" folder.
constexpr char kDefaultPublicKey[] = "data\\update-key.pem";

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

// Fetches, checks and puts in place the update's three files; false after
// telling the user why nothing changed.
bool FetchUpdate(const UpdateServices& services, const UpdateState& state, const DownloadContext& download,
                 const settings::InstallerSettings& installer) {
  const std::string keyPath =
      SettingPath(installer.publicKey.empty() ? std::string(kDefaultPublicKey) : installer.publicKey,
                  services.executableDirectory);
  std::string publicKey;
  try {
    publicKey = services.files.ReadFile(keyPath);
  } catch (const platform::PlatformError& error) {
    services.dialogs.Error(std::string("Обновление не установлено: нет ключа проверки обновлений:\r\n") +
                           error.what());
    return false;
  }
  const std::vector<SignedFile> files = {
      {"TORV_AE_install.7z", ServerUrl(installer.server, "/ftp/autocad/TORV_AE_install.7z")},
      {"7z/7zG.exe", ServerUrl(installer.server, "/ftp/autocad/7z/7zG.exe")},
      {"7z/7z.dll", ServerUrl(installer.server, "/ftp/autocad/7z/7z.dll")},
  };
  if (auto failure = FetchSignedFiles(state.download, download, services.verifier, publicKey, files)) {
    services.dialogs.Error(*failure);
    return false;
  }
  return true;
}

}  // namespace

UpdateCheckResult RunUpdateCheck(const UpdateServices& services, const UpdateState& state,
                                 const std::function<void(const std::string&)>& setEdit3) {
  const std::string& folder = services.executableDirectory;
  const settings::InstallerSettings installer = settings::ReadInstallerSettings(*state.SettingsIni);
  DownloadContext download{services.files, services.network, folder, {}};
  try {
    if (!installer.caBundle.empty())
      download.extraCaPem = services.files.ReadFile(SettingPath(installer.caBundle, folder));
  } catch (const platform::PlatformError& error) {
    services.dialogs.Error(std::string(" Ошибка скачивания файла: ") + error.what());
  }
  getfile(state.download, download, ServerUrl(installer.server, "/ftp/autocad/status_up.ini"), kStatusFile);

  const std::string storedLocalDate = state.SettingsIni->Read("Update", "local_date");
  if (!storedLocalDate.empty()) setEdit3("Дата обновления: " + storedLocalDate);
  if (storedLocalDate.empty()) state.SettingsIni->Write("Update", "local_date", kDefaultLocalDate);
  const auto localDate =
      StoredDate(services, *state.SettingsIni, state.SettingsIni->Read("Update", "local_date"));
  if (!localDate) return {};
  state.LocalUpdateDate = *localDate;

  state.SettingsIni = std::make_unique<settings::IniFile>(services.files, folder + kStatusFile);
  const std::string globalDate = state.SettingsIni->Read("Update", "date_global");
  if (globalDate.empty()) {
    services.dialogs.Error(
        "Проверьте наличие подключения к интернету и даты последнего обновления в файле:\r\n" + folder +
        kStatusFile);
    return {};
  }
  const auto remoteDate = StoredDate(services, *state.SettingsIni, globalDate);
  if (!remoteDate) return {};
  state.RemoteUpdateDate = *remoteDate;
  if (!(state.LocalUpdateDate < state.RemoteUpdateDate)) return {};

  state.SettingsIni = std::make_unique<settings::IniFile>(services.files, folder + "config.ini");
  services.files.CreateDirectories(folder + "7z");
  if (!FetchUpdate(services, state, download, installer)) return {};
  services.files.WriteFileAtomic(folder + "cmdrun.cmd", CmdRunScript());
  // Written and run in the executable's folder, where its relative names
  // point, whatever the current directory.
  services.files.WriteFileAtomic(folder + "cmdupdate.cmd", CmdUpdateScript());
  services.shell.Open("", folder + "cmdupdate.cmd", "", folder, platform::ShowCommand::kNormal);
  state.SettingsIni->Write("Update", "local_date",
                           settings::FormatDateText(services.locale, services.clock.Today()));
  return {true};
}

}  // namespace torv::downloads
