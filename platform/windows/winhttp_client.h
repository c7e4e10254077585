#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/network.h"
#include "platform/windows/internet_handles.h"
#include "platform/windows/proxy_finder.h"
#include "platform/windows/trusted_authorities.h"

namespace torv::platform::windows {

// A WinHTTP session, which keeps its connections alive between requests,
// with the authorities its clients trust.
struct WinHttpSession {
  WinHttpSession(const ProxyChoice& proxy, std::string_view extraCaPem);
  WinHttpHandle handle;
  TrustedAuthorities authorities;
};

// The sessions of one network: one per proxy and set of extra authorities,
// so that a connection checked against more authorities, or reached through
// another proxy, never serves a client that trusts less.
class WinHttpSessions {
 public:
  // The session for 'url' and its proxy; none when WinHTTP cannot make one.
  WinHttpSession* For(const std::wstring& url, const std::string& extraCaPem);

 private:
  ProxyFinder proxies_;
  std::map<std::pair<ProxyChoice, std::string>, std::unique_ptr<WinHttpSession>> sessions_;
};

// An HTTP/1.1 client on WinHTTP: a request handle per request, on the
// connection its session keeps alive; TLS with the chain and the host name
// verified by Windows.
class WinHttpClient : public HttpClient {
 public:
  WinHttpClient(HttpSettings settings, std::shared_ptr<WinHttpSessions> sessions)
      : settings_(std::move(settings)), sessions_(std::move(sessions)) {}
  HttpOutcome Send(const HttpRequest& request, const HttpReceivers& receivers) override;

 private:
  HttpSettings settings_;
  std::shared_ptr<WinHttpSessions> sessions_;
};

}  // namespace torv::platform::windows
