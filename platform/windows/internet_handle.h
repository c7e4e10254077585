#pragma once

#include "platform/windows/unique_handle.h"

namespace torv::platform::windows {

// Declared without <wininet.h>, which clashes with <winhttp.h>.
struct CloseInternetHandle {
  void operator()(HANDLE handle) const;
};

// A WinINet session, FTP connection or FTP file.
using InternetHandle = UniqueHandle<CloseInternetHandle>;

}  // namespace torv::platform::windows
