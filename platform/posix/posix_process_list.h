#pragma once

#include <string>
#include <vector>

#include "platform/posix/drive_map.h"
#include "platform/system_services.h"

namespace torv::platform::posix {

// The processes of /proc that this machine runs, each named by the file it
// was started from, so a program started as "7zG.exe" (a link, a copy or a
// script of that name) is "7zG.exe" whatever file it really runs. Machines
// simulated on one host are machines of their own: a machine with drive
// folders runs the programs started from a file in them; one without them
// is the host, which runs every process.
class PosixProcessList : public ProcessList {
 public:
  explicit PosixProcessList(const DriveMap& drives) : drives_(drives) {}
  std::vector<std::string> ExecutableNames() const override;

 private:
  const DriveMap& drives_;
};

}  // namespace torv::platform::posix
