#pragma once

#include "platform/windows/unique_handle.h"

namespace torv::platform::windows {

// Declared without <winhttp.h>, which clashes with <wininet.h>.
struct CloseWinHttpHandle {
  void operator()(HANDLE handle) const;
};

// A WinHTTP session, connection or request.
using WinHttpHandle = UniqueHandle<CloseWinHttpHandle>;

}  // namespace torv::platform::windows
