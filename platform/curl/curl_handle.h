#pragma once

#include <curl/curl.h>

#include <chrono>

namespace torv::platform::curl {

// A limit as the whole seconds libcurl counts some limits in, rounded up:
// never down to none.
long WholeSeconds(std::chrono::milliseconds duration);

// Owns one easy handle.
class CurlHandle {
 public:
  CurlHandle();
  ~CurlHandle() { curl_easy_cleanup(handle_); }
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;

  CURL* get() const { return handle_; }

 private:
  CURL* handle_;
};

// Owns a share handle that keeps connections between easy handles: a request
// after the first goes out on the connection the one before it left open
// (keep-alive), without a new TLS handshake. Used on one thread only.
class CurlShare {
 public:
  CurlShare();
  ~CurlShare() { curl_share_cleanup(share_); }
  CurlShare(const CurlShare&) = delete;
  CurlShare& operator=(const CurlShare&) = delete;

  CURLSH* get() const { return share_; }

 private:
  CURLSH* share_;
};

// Owns a list of header lines.
class CurlHeaderList {
 public:
  CurlHeaderList() = default;
  ~CurlHeaderList() { curl_slist_free_all(list_); }
  CurlHeaderList(const CurlHeaderList&) = delete;
  CurlHeaderList& operator=(const CurlHeaderList&) = delete;

  void Append(const char* line);
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

}  // namespace torv::platform::curl
