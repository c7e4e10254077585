#pragma once

#include "platform/unique_resource.h"
#include "platform/windows/win32.h"

namespace torv::platform::windows {

// The functions that open files, searches and snapshots fail with
// INVALID_HANDLE_VALUE, the others with null: neither is a handle.
struct KernelHandleValues {
  static bool Holds(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
};
struct CloseKernelHandle : KernelHandleValues {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct CloseFindHandle : KernelHandleValues {
  void operator()(HANDLE handle) const { FindClose(handle); }
};
// Texts that the system allocates for the caller: FormatMessageW's, and
// WinHTTP's proxy settings.
struct FreeLocalMemory {
  void operator()(wchar_t* text) const { LocalFree(text); }
};
struct FreeGlobalMemory {
  void operator()(wchar_t* text) const { GlobalFree(text); }
};

// Files, snapshots and other kernel objects.
using KernelHandle = UniqueResource<HANDLE, CloseKernelHandle>;
// A FindFirstFileExW search.
using FindHandle = UniqueResource<HANDLE, CloseFindHandle>;
using LocalText = UniqueResource<wchar_t*, FreeLocalMemory>;
using GlobalText = UniqueResource<wchar_t*, FreeGlobalMemory>;

}  // namespace torv::platform::windows
