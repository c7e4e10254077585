#pragma once

#include "platform/windows/unique_handle.h"

namespace torv::platform::windows {

// Declared without <winhttp.h> and <wininet.h>, which clash: each closer is
// defined beside the client that includes its library's header.
struct CloseWinHttpHandle {
  void operator()(HANDLE handle) const;
};
struct CloseInternetHandle {
  void operator()(HANDLE handle) const;
};

// A WinHTTP session, connection or request.
using WinHttpHandle = UniqueHandle<CloseWinHttpHandle>;
// A WinINet session, FTP connection or FTP file.
using InternetHandle = UniqueHandle<CloseInternetHandle>;

}  // namespace torv::platform::windows
