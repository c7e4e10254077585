#pragma once

#include <string>

namespace torv::downloads {

// The bytes of the two update scripts (ASCII, CR LF after every line).

// Deletes "cmdupdate.cmd" and, with 'restart', starts the installer; the
// unattended program's update restarts nothing, its next run finishes it.
std::string CmdRunScript(bool restart);

// Installs the update so that a failure leaves the old program runnable:
// unpacks the archive into the staging folder "update.new" and checks
// 7-Zip's exit code; after a failure it keeps the archive and starts the old
// program again. Otherwise it keeps every file it will replace in
// "%TEMP%\TORV_AutoCAD_Installer.update-old", renames the old executable to
// ".old" and moves the unpacked files into place; while a file is still held
// (the old installer is still ending) it waits 1, 2, 4, 8, 16 and 32 seconds
// between tries. When they all fail, it puts the old executable and every
// kept file back, keeps the archive, and marks the manifest
// "update-timeout.txt" for the next start ("update-restore-failed.txt" when
// putting back failed too).
// After the move it deletes the archive, marks the manifest
// "update-installed.txt" and starts the new program.
std::string CmdUpdateScript();

}  // namespace torv::downloads
