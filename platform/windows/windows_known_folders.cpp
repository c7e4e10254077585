#include "platform/windows/windows_known_folders.h"

// clang-format off: initguid.h must come first to define FOLDERID_Documents.
#include <initguid.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include "platform/unique_resource.h"
#include "platform/windows/wide_text.h"

namespace torv::platform::windows {
namespace {

struct FreeTaskMemory {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

}  // namespace

std::optional<std::string> WindowsKnownFolders::Documents() const {
  PWSTR path = nullptr;
  // The path is the caller's to free, even when the call fails.
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path);
  const UniqueResource<wchar_t*, FreeTaskMemory> owned(path);
  if (!SUCCEEDED(result) || !owned.Valid()) return std::nullopt;
  return ToUtf8(path);
}

}  // namespace torv::platform::windows
