#include "installer/instance.h"

#include "platform/case_folding.h"

namespace torv::installer {

std::string InstanceKey(const std::string& executableDirectory) {
  return platform::UpperCase(executableDirectory);
}

std::unique_ptr<platform::InstanceLock> LockInstaller(const platform::Services& services,
                                                      std::chrono::milliseconds wait) {
  auto lock = platform::AcquireInstanceLock(InstanceKey(services.executableDirectory), wait);
  if (!lock) {
    services.dialogs->Error(
        "ТОРВ AutoCAD Installer уже запущен из этой папки. Дождитесь его завершения:\r\n" +
        services.executableDirectory);
  }
  return lock;
}

}  // namespace torv::installer
