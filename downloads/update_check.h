#pragma once

#include <functional>
#include <memory>
#include <string>

#include "downloads/download_state.h"
#include "downloads/http_download.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/network.h"
#include "platform/signature.h"
#include "platform/system_services.h"
#include "settings/ini_file.h"

namespace torv::downloads {

// What the update check does with an update that is due.
enum class UpdateStart {
  kReportOnly,      // only reported (UpdateCheckResult::updateDue)
  kWithoutRestart,  // started; once in place, its script starts no program
  kRestart,         // started; the script starts the new program once in place
};

// What the update check uses of the outside world. Not owned.
struct UpdateServices {
  platform::FileSystem& files;
  platform::Shell& shell;
  platform::Clock& clock;
  platform::Locale& locale;
  platform::Dialogs& dialogs;
  platform::Network& network;
  platform::SignatureVerifier& verifier;
  // The installer's folder, ending with a backslash.
  std::string executableDirectory;
  // The maker's public key built into the program (ReleasePublicKey()); empty
  // in a build without one.
  std::string releaseKeyPem = {};
  // The date of the release the program is (ReleaseDate()): no update up to
  // it is installed, whatever local_date says.
  platform::Date releaseDate = {1999, 9, 9};
  // The unattended program starts one only when told, and restarts nothing.
  UpdateStart updateStart = UpdateStart::kRestart;
  // What the downloads may take, so that no server holds up the start.
  DownloadBounds bounds = {};
  // The user's folder of temporary files (%TEMP%), where the update script
  // keeps the files it replaces.
  std::string tempFolder = {};
};

// The fields of the installer's state that the check reads and sets.
struct UpdateState {
  platform::Date& LocalUpdateDate;
  platform::Date& RemoteUpdateDate;
  // config.ini when the check starts; the status file or config.ini after.
  std::unique_ptr<settings::IniFile>& SettingsIni;
  DownloadState& download;
};

struct UpdateCheckResult {
  // An update was started: the application is to end once its event loop runs.
  bool terminateRequested = false;
  // The published date is later than the installed one.
  bool updateDue = false;
};

// The update check of every start. Fetches data\status_up.ini (within the
// bounds' time for it and kStatusFileCap); shows the stored local_date through 'showUpdateDate'
// (only when config.ini held one) or stores the default "09.09.1999"; reads
// both dates; and when the published date is later, fetches the release,
// checks it against its signed manifest (FetchRelease), and only then writes
// and starts the update scripts and asks for the end. An update started
// twice for the same date_global without being installed is not started a
// third time: the check says so and the start goes on. local_date is written
// by the start after the update (FinishUpdate), once the update is in place.
// Every failure shows its message and lets the startup go on, a date that
// reads neither in the user's format nor as dd.MM.yyyy included. Throws
// PlatformError when config.ini cannot be written.
UpdateCheckResult RunUpdateCheck(const UpdateServices& services, const UpdateState& state,
                                 const std::function<void(const std::string&)>& showUpdateDate);

// What a start does before its update check, after an update script ran:
// deletes the old executable and the staging folder it left; after an
// installed update stores the manifest's date as local_date in 'config' (in
// the user's short date format, never moving it backwards); after a script that gave up waiting for the
// old program says so and deletes the archive and the script. After a
// script that could not put the replaced files back it says where they are
// kept, at every start until the user has deleted the marker; otherwise it
// deletes the kept files. Errors it
// meets are shown, and the start goes on. Throws PlatformError when
// config.ini cannot be written.
void FinishUpdate(const UpdateServices& services, settings::IniFile& config);

// The update script still runs: "cmdupdate.cmd" is there and no marker says
// how it ended. A start then touches none of the installer's files. A script
// older than kAbandonedScriptAge was cut off (the machine was switched off)
// and is deleted: it must not keep the program from starting for good.
bool UpdateUnderWay(const UpdateServices& services);

// Longer than any run of the update script: its unpack, and its about one
// minute of waiting for the old program.
inline constexpr std::chrono::minutes kAbandonedScriptAge{30};

}  // namespace torv::downloads
