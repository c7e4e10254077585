#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "platform/errors.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32.h"
#include "platform/windows/windows_file_system.h"

namespace torv::windows_testing {

// A fresh folder under the user's %TEMP% on C:, removed with its contents at
// the end. 'name' may hold Cyrillic letters and blanks; scripts need ASCII.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    // A script started by an earlier test may still hold its folder.
    static int count = 0;
    path_ = platform::windows::ToUtf8(std::wstring(temp, length)) + name + "-" +
            std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count) + "\\";
    files_.CreateDirectories(path_);
  }
  ~TempFolder() {
    try {
      Clear(path_);
    } catch (const platform::PlatformError&) {
      // a script may still hold a file; the Wine prefix is thrown away
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending with a backslash.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  // Read-only files would stop RemoveTree.
  void Clear(const std::string& folder) {
    for (const auto& entry : files_.List(folder)) {
      const std::string child = folder + entry.name;
      if (entry.IsDirectory()) {
        Clear(child + "\\");
      } else {
        SetFileAttributesW(platform::windows::ToWide(child).c_str(), FILE_ATTRIBUTE_NORMAL);
        files_.DeleteFile(child);
      }
    }
    files_.RemoveDirectory(folder);
  }

  platform::windows::WindowsFileSystem files_;
  std::string path_;
};

// The path of the running test program.
inline std::string ThisExecutable() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return platform::windows::ToUtf8(std::wstring(buffer, length));
}

// The message of the PlatformError that 'action' throws.
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const platform::PlatformError& error) {
    return error.what();
  }
  return "no error";
}

// Polls 'condition' for up to 'limit'.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A file opened by another handle with no sharing, as an editor or a running
// AutoCAD holds one.
class ExclusiveHandle {
 public:
  // By default nobody else may open the file; a loaded library is held with
  // GENERIC_READ and FILE_SHARE_READ: others may read it, never write it.
  explicit ExclusiveHandle(const std::string& path, DWORD access = GENERIC_READ | GENERIC_WRITE,
                           DWORD share = 0)
      : handle_(CreateFileW(platform::windows::ToWide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~ExclusiveHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  ExclusiveHandle(const ExclusiveHandle&) = delete;
  ExclusiveHandle& operator=(const ExclusiveHandle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Sets a file's last write time to a fixed moment: 2001-02-03 04:05:06 UTC.
inline void SetOldModificationTime(const std::string& path) {
  const HANDLE file = CreateFileW(platform::windows::ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  SYSTEMTIME moment{2001, 2, 6, 3, 4, 5, 6, 0};
  FILETIME time;
  SystemTimeToFileTime(&moment, &time);
  SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
}
// That moment in nanoseconds since 1970-01-01 UTC.
inline constexpr std::int64_t kOldModificationTime = 981173106LL * 1000000000LL;

}  // namespace torv::windows_testing
