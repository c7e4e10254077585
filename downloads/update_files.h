#pragma once

// Names below the executable's folder that the update check, the update
// script and the start after an update share (docs/signing.md).
namespace torv::downloads::update_files {

inline constexpr char kArchive[] = "TORV_AE_install.7z";
inline constexpr char kExecutable[] = "TORV_AutoCAD_Installer.exe";
// The old executable while the script replaces it.
inline constexpr char kOldExecutable[] = "TORV_AutoCAD_Installer.exe.old";
// The folder 7-Zip unpacks into before anything is replaced.
inline constexpr char kStaging[] = "update.new";
// The verified manifest of the update the script installs. The script
// renames it to tell the next start how the update ended.
inline constexpr char kManifest[] = "update-manifest.txt";
inline constexpr char kInstalledMarker[] = "update-installed.txt";
inline constexpr char kTimeoutMarker[] = "update-timeout.txt";
// The script could not put back the files it had replaced.
inline constexpr char kRestoreFailedMarker[] = "update-restore-failed.txt";
// Below %TEMP%: the files the script replaces, kept until the next start.
inline constexpr char kKeptFiles[] = "TORV_AutoCAD_Installer.update-old";
// The update script while it runs, and the one that restarts the program.
inline constexpr char kUpdateScript[] = "cmdupdate.cmd";
inline constexpr char kRestartScript[] = "cmdrun.cmd";

}  // namespace torv::downloads::update_files
