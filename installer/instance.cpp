#include "installer/instance.h"

namespace torv::installer {

std::unique_ptr<platform::InstanceLock> LockInstaller(const platform::Services& services,
                                                      platform::Dialogs& dialogs,
                                                      std::chrono::milliseconds wait) {
  auto lock = platform::AcquireInstanceLock(services.instanceKey, wait);
  if (!lock) {
    dialogs.Error("ТОРВ AutoCAD Installer уже запущен из этой папки. Дождитесь его завершения:\r\n" +
                  services.executableDirectory);
  }
  return lock;
}

}  // namespace torv::installer
