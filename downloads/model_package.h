#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "downloads/download_bounds.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/front_end.h"
#include "platform/network.h"
#include "platform/system_services.h"

namespace torv::downloads {

// The free bytes a drive must have for the 3D models (about 4,73 GB).
inline constexpr std::int64_t FreeSpaceThreshold = 5079115718;

// What the 3D step needs from outside. Not owned.
struct ModelPackageContext {
  platform::FileSystem& files;
  platform::DiskSpace& disks;
  platform::ProcessList& processes;
  platform::Shell& shell;
  const platform::Locale& locale;
  platform::Dialogs& dialogs;
  platform::Network& network;
  // The installer's folder, ending with a backslash.
  std::string executableDirectory;
  // The [Download] Server setting; its host part is the FTP server.
  std::string downloadServer;
  platform::FtpSettings ftp;
  // The transfer ends when it passes bounds.Transfer(SIZE).
  DownloadBounds bounds;
  // The wait after starting the unpack script, before the unpack timer runs.
  std::chrono::milliseconds startDelay{300};
};

// What the unpack works on until the unpack timer has seen it end.
struct UnpackJob {
  std::string archivePath;  // the folder + "3D.7z"
  std::string folder;       // the 3D model folder when the step ran
};

// The counts of one transfer of the archive.
struct ModelTransfer {
  // What SIZE reported for the archive; -1 when the query failed.
  std::int64_t remoteSize = 0;
  // Bytes read from the data connection. A double holds the count of a file
  // of many gigabytes exactly and divides into megabytes as shown.
  double receivedBytes = 0;
  // When the progress was last shown; none before the first read.
  std::optional<std::chrono::steady_clock::time_point> shownAt;
};

// What one 3D step did.
struct ModelPackageReport {
  ModelTransfer transfer;
  // Set when the unpack script was started and the unpack timer too.
  std::optional<UnpackJob> unpack;
};

// The 3D step of the installation: free space, the FTP download of "3D.7z"
// into the 3D model folder, "unpack.cmd" written and started, the unpack timer
// started.
// The archive arrives as "3D.7z.part" and becomes "3D.7z" only when it is
// whole, so an archive kept from before stays until then; a SIZE beyond the
// drive's free space is refused before the transfer, and the transfer takes
// no more than SIZE and no longer than its bound. An archive file that
// cannot be created or written ends the step with that error (thrown); the
// client is released either way.
ModelPackageReport RunModelPackage(const ModelPackageContext& context, const platform::ChoiceView& choices,
                                   platform::CommandView& progress);

// One read on the data connection: counts the bytes. The progress is shown,
// and the window processes its pending events, on the first read, when
// 50 ms have passed since it was last shown, and when the size SIZE reported
// has arrived: a transfer reads a few kilobytes at a time, and a repaint for
// each, or for each hundredth of the bar, would cost a fast transfer more
// than the transfer.
void SockGetCallBack(ModelTransfer& transfer, const platform::Locale& locale, platform::CommandView& progress,
                     std::size_t bytesRead);

// The unpack timer's tick for the unpack of 'job': while 7-Zip runs it waits and
// returns true; then it removes the script, asks about the job's archive and
// checks the marker file of a complete unpack in the job's folder, and
// returns false: the job is done with.
bool UnpackTick(const ModelPackageContext& context, platform::CommandView& progress, const UnpackJob& job);

// Megabytes for the user: rounded to two decimals (halves to even), without
// trailing zeros, with the locale's decimal separator: "1,5", "3".
std::string MegabytesText(double megabytes, const std::string& decimalSeparator);

// The root whose free space counts for a folder: "X:\\" for a drive letter
// in any case, "\\\\server\\share\\" for a network share; empty for anything
// else, which has no free space.
std::string DriveRootOf(const std::string& folder);

// The bytes of "unpack.cmd" for an archive and a target folder (UTF-8 in,
// Windows-1251 out). Throws EncodingError for what Windows-1251 lacks.
std::string UnpackScript(const std::string& archivePath, const std::string& targetFolder);

// Whether a folder text can stand between double quotes in a command script
// without changing it: no '"', '%', CR or LF, and nothing Windows-1251 lacks.
bool SafeInScript(const std::string& text);

}  // namespace torv::downloads
