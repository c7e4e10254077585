#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/windows/internet_handles.h"

namespace torv::platform::windows {

// A proxy as WinHTTP names one; an empty server: a direct connection.
struct ProxyChoice {
  std::wstring server;
  std::wstring bypass;
  auto operator<=>(const ProxyChoice&) const = default;
};

// Finds the proxy of an address as the user's system is set up: WinHTTP's
// automatic proxy (auto-detection, a PAC script) where the Internet settings
// ask for it, else the proxy they name, else none. A failed detection or
// script falls back to the named proxy. Each address is looked up once, as
// detection can take seconds and every piece of a download is a new client.
class ProxyFinder {
 public:
  ProxyChoice For(const std::wstring& url);

 private:
  std::map<std::wstring, ProxyChoice> found_;
  // The session that WinHttpGetProxyForUrl needs; made at first use.
  std::optional<WinHttpHandle> resolver_;
};

}  // namespace torv::platform::windows
