#pragma once

#include <curl/curl.h>

#include <chrono>

#include "platform/unique_resource.h"

namespace torv::platform::curl {

// A limit as the whole seconds libcurl counts some limits in, rounded up:
// never down to none.
long WholeSeconds(std::chrono::milliseconds duration);

struct CleanupEasy {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CleanupShare {
  void operator()(CURLSH* share) const { curl_share_cleanup(share); }
};
struct FreeList {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FreeText {
  void operator()(char* text) const { curl_free(text); }
};

using EasyHandle = UniqueResource<CURL*, CleanupEasy>;
using ShareHandle = UniqueResource<CURLSH*, CleanupShare>;
using HeaderList = UniqueResource<curl_slist*, FreeList>;
// A text that libcurl made.
using CurlText = UniqueResource<char*, FreeText>;

EasyHandle NewEasyHandle();
// A share handle that keeps connections between easy handles: a request
// after the first goes out on the connection the one before it left open
// (keep-alive), without a new TLS handshake. Used on one thread only.
ShareHandle NewConnectionShare();
// A list of the one header line.
HeaderList HeaderLine(const char* line);

// Throws PlatformError naming 'option' unless libcurl took it.
void CheckOption(CURLcode result, CURLoption option);

// Sets an option of an easy handle; a value libcurl refuses (a text too
// long, a number out of range, an option this libcurl lacks) throws
// PlatformError, so that no request runs without it.
template <typename Value>
void SetOption(CURL* handle, CURLoption option, Value value) {
  CheckOption(curl_easy_setopt(handle, option, value), option);
}

}  // namespace torv::platform::curl
