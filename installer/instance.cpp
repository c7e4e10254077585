#include "installer/instance.h"

#include "platform/case_folding.h"

namespace torv::installer {

std::string InstanceKey(const std::string& executableDirectory) {
  return platform::UpperCase(executableDirectory);
}

std::unique_ptr<platform::InstanceLock> LockInstaller(const platform::Services&, std::chrono::milliseconds) {
  return std::make_unique<platform::InstanceLock>();
}

}  // namespace torv::installer
