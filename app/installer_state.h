#pragma once

#include <memory>
#include <string>
#include <vector>

#include "downloads/download_state.h"
#include "downloads/model_package_state.h"
#include "environment/discovery.h"
#include "platform/system_services.h"
#include "settings/ini_file.h"

namespace torv::app {

// The program-wide values shared by the handlers of the window. Touched only
// by those handlers, on the user-interface thread. Owns the objects its
// reference fields point to while they are set. The AutoCAD Electrical
// target (AcadVersion, AcadRelease, AcadLanguage, SupportDir, ImagesDir,
// LibsDir, MenuFilePath), the HTTP download under way (HttpReportedLength,
// HttpReceivedBytes, DownloadFile, HttpClient) and the 3D model download
// (FtpClient, FtpRemoteSize, FtpReceivedBytes, ModelArchivePath) are the
// records of discovery and of the downloads.
struct InstallerState : environment::AcadTarget, downloads::DownloadState, downloads::ModelPackageState {
  // config.ini [Update] local_date: the date of the installed data.
  platform::Date LocalUpdateDate;
  // status_up.ini [Update] date_global; stays zero when the file has none.
  platform::Date RemoteUpdateDate;
  // The settings file currently open; several steps replace it.
  std::unique_ptr<settings::IniFile> SettingsIni;
  std::string UserProfileDir;  // USERPROFILE
  std::string PublicDir;       // PUBLIC
  std::string TemplatePath;    // also shown in Edit1
  // The current directory saved before a file dialog and restored after it.
  std::string WorkingDirectory;
  // Table codes of the groups in ListBox2, rebuilt by installation and removal.
  std::vector<std::string> SelectedGroupCodes;
};

}  // namespace torv::app
