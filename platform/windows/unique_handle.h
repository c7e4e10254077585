#pragma once

#include <type_traits>

#include "platform/windows/win32.h"

namespace torv::platform::windows {

// Owns one Win32 handle and closes it with 'Close'. Functions that fail with
// INVALID_HANDLE_VALUE (CreateFileW, FindFirstFileExW, snapshots) leave it
// empty. Not copyable: a handle is closed exactly once. 'Handle' is the
// handle's type where it is no plain HANDLE (certificate contexts).
template <typename Close, typename Handle = HANDLE>
class UniqueHandle {
 public:
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  ~UniqueHandle() {
    if (Valid()) Close{}(handle_);
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  bool Valid() const {
    if constexpr (std::is_same_v<Handle, HANDLE>) {
      return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr;
    } else {
      return handle_ != nullptr;
    }
  }
  Handle Get() const { return handle_; }

 private:
  Handle handle_;
};

struct CloseKernelHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct CloseFindHandle {
  void operator()(HANDLE handle) const { FindClose(handle); }
};

// Files, snapshots and other kernel objects.
using KernelHandle = UniqueHandle<CloseKernelHandle>;
// A FindFirstFileExW search.
using FindHandle = UniqueHandle<CloseFindHandle>;

}  // namespace torv::platform::windows
