#include "platform/windows/database_file_path.h"

#include "platform/windows/wide_text.h"
#include "platform/windows/win32.h"

namespace torv::platform::windows {

std::string DatabaseFilePath(const std::string& windowsPath) {
  // Wine's own export, absent on Windows: the host path, allocated on the
  // process heap, or nullptr.
  using HostPathOf = char*(__cdecl*)(const wchar_t*);
  static const auto hostPathOf = reinterpret_cast<HostPathOf>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (hostPathOf == nullptr) return windowsPath;
  char* host = hostPathOf(ToWide(windowsPath).c_str());
  if (host == nullptr) return {};
  std::string path(host);
  HeapFree(GetProcessHeap(), 0, host);
  return path;
}

}  // namespace torv::platform::windows
