#pragma once

#include "platform/system_services.h"

namespace torv::platform::windows {

// ShellExecuteW. The caller's thread should have COM initialised, as the
// shell's handlers may need it (the window does).
class WindowsShell : public Shell {
 public:
  bool Open(const std::string& verb, const std::string& target, const std::string& parameters,
            const std::string& directory, ShowCommand show) override;
};

}  // namespace torv::platform::windows
