#pragma once

#include <curl/curl.h>

#include <chrono>

#include "platform/unique_resource.h"

namespace torv::platform::curl {

// A limit as the whole seconds libcurl counts some limits in, rounded up:
// never down to none.
long WholeSeconds(std::chrono::milliseconds duration);

using EasyHandle = UniqueResource<CURL*, CloseWith<curl_easy_cleanup>>;
using ShareHandle = UniqueResource<CURLSH*, CloseWith<curl_share_cleanup>>;
using HeaderList = UniqueResource<curl_slist*, CloseWith<curl_slist_free_all>>;
// A text that libcurl made.
using CurlText = UniqueResource<char*, CloseWith<curl_free>>;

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
