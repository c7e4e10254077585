#include "platform/curl/curl_handle.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

namespace torv::platform::curl {

namespace {

// Once per process, before the first handle; libcurl never needs it undone.
void InitializeOnce() {
  static std::once_flag initialized;
  std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHandle::CurlHandle() {
  InitializeOnce();
  handle_ = curl_easy_init();
  if (handle_ == nullptr) throw std::bad_alloc();
}

CurlShare::CurlShare() {
  InitializeOnce();
  share_ = curl_share_init();
  if (share_ == nullptr || curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK) {
    curl_share_cleanup(share_);
    throw std::bad_alloc();
  }
}

long WholeSeconds(std::chrono::milliseconds duration) {
  return static_cast<long>(std::max<std::int64_t>(1, (duration.count() + 999) / 1000));
}

void CurlHeaderList::Append(const char* line) {
  curl_slist* longer = curl_slist_append(list_, line);
  if (longer == nullptr) throw std::bad_alloc();
  list_ = longer;
}

}  // namespace torv::platform::curl
