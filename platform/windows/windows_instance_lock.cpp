#include <utility>

#include "platform/instance_lock.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_handles.h"

namespace torv::platform {
namespace {

// A named mutex of the user's session, owned by this thread while held.
class MutexLock : public InstanceLock {
 public:
  explicit MutexLock(windows::KernelHandle mutex) : mutex_(std::move(mutex)) {}
  ~MutexLock() override { ReleaseMutex(mutex_.Get()); }

 private:
  windows::KernelHandle mutex_;
};

}  // namespace

std::unique_ptr<InstanceLock> AcquireInstanceLock(const std::string& key, std::chrono::milliseconds wait) {
  const std::wstring name = L"Local\\" + windows::ToWide(InstanceLockName(key));
  windows::KernelHandle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
  if (!mutex.Valid())
    windows::ThrowLastError("Не удалось создать блокировку программы", InstanceLockName(key));
  // A mutex left by a process that ended without releasing it is ours now.
  const DWORD waited = WaitForSingleObject(mutex.Get(), static_cast<DWORD>(wait.count()));
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return nullptr;
  return std::make_unique<MutexLock>(std::move(mutex));
}

}  // namespace torv::platform
