#include "platform/windows/windows_known_folders.h"

// clang-format off: initguid.h must come first to define FOLDERID_Documents.
#include <initguid.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include "platform/windows/wide_text.h"

namespace torv::platform::windows {

std::optional<std::string> WindowsKnownFolders::Documents() const {
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path);
  std::optional<std::string> folder;
  if (SUCCEEDED(result) && path != nullptr) folder = ToUtf8(path);
  CoTaskMemFree(path);
  return folder;
}

}  // namespace torv::platform::windows
