#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/posix/drive_map.h"
#include "platform/system_services.h"

namespace torv::platform::posix {

class PosixEnvironment;

// ShellExecuteW on the simulated machine: a .cmd/.bat script runs in a
// detached interpreter as under cmd.exe, a .pdf or a web address goes to
// xdg-open (or is recorded in the file named by TORV_SHELL_LOG), any other
// file runs as a program. Every type here has the one verb "open", which is
// also the default; another verb starts nothing. There are no windows to
// show or hide. The referenced objects must outlive the shell.
class PosixShell : public Shell {
 public:
  PosixShell(const DriveMap& drives, const PosixEnvironment& environment, const FileSystem& files);
  bool Open(const std::string& verb, const std::string& target, const std::string& parameters,
            const std::string& directory, ShowCommand show) override;

 private:
  const DriveMap& drives_;
  const PosixEnvironment& environment_;
  const FileSystem& files_;
};

}  // namespace torv::platform::posix
