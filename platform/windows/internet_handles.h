#pragma once

#include "platform/unique_resource.h"
#include "platform/windows/win32.h"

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
using WinHttpHandle = UniqueResource<HANDLE, CloseWinHttpHandle>;
// A WinINet session, FTP connection or FTP file.
using InternetHandle = UniqueResource<HANDLE, CloseInternetHandle>;

}  // namespace torv::platform::windows
