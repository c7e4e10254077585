#include "platform/curl/curl_http_client.h"

#include <exception>
#include <string>

#include "platform/curl/curl_handle.h"
#include "platform/curl/trust_store.h"

namespace torv::platform::curl {
namespace {

// What the callbacks of one request share.
struct Transfer {
  CURL* handle = nullptr;
  const HttpReceivers* receivers = nullptr;
  std::exception_ptr failure;  // thrown by a receiver; rethrown after the transfer

  int Status() const {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
  }

  // Runs a receiver; an exception must not cross libcurl's C frames.
  template <typename Call>
  bool Guard(Call call) {
    try {
      call();
      return true;
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  }
};

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  const bool ok = transfer.Guard([&] {
    if (transfer.receivers->readCount) transfer.receivers->readCount(length);
    if (transfer.receivers->headLine) transfer.receivers->headLine({data, length});
  });
  return ok ? length : 0;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  const bool ok = transfer.Guard([&] {
    if (transfer.receivers->readCount) transfer.receivers->readCount(length);
    if (transfer.receivers->body) transfer.receivers->body(transfer.Status(), {data, length});
  });
  return ok ? length : 0;
}

CURLcode OnSslContext(CURL*, void* sslContext, void* context) {
  return static_cast<TrustStore*>(context)->Apply(static_cast<SSL_CTX*>(sslContext))
             ? CURLE_OK
             : CURLE_SSL_CACERT_BADFILE;
}

}  // namespace

HttpOutcome CurlHttpClient::Send(const HttpRequest& request, const HttpReceivers& receivers) {
  CurlHandle handle;
  CURL* curl = handle.get();
  Transfer transfer{curl, &receivers, nullptr};
  CurlHeaderList headers;
  headers.Append(settings_.keepAlive ? "Connection: keep-alive" : "Connection: close");

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Fewer, larger reads, as the curl tool makes them.
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 100L * 1024);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  if (!settings_.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, settings_.userAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, WholeSeconds(settings_.idleTimeout));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_SHARE, commons_->connections.get());
  if (commons_->trust.Loaded()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  } else {
    // On Windows the system's store is the certificate store, not a PEM file.
    curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  }
#if LIBCURL_VERSION_NUM >= 0x075700
  // The store must be this handle's own, not one cached inside libcurl.
  curl_easy_setopt(curl, CURLOPT_CA_CACHE_TIMEOUT, 0L);
#endif
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &commons_->trust);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  if (request.method == HttpRequest::Method::Head) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  std::string range;
  if (request.range) {
    range = std::to_string(request.range->first) + "-" + std::to_string(request.range->last);
    curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
  }

  const CURLcode result = curl_easy_perform(curl);
  if (transfer.failure) std::rethrow_exception(transfer.failure);
  HttpOutcome outcome;
  outcome.completed = result == CURLE_OK;
  outcome.status = transfer.Status();
  if (!outcome.completed) outcome.error = curl_easy_strerror(result);
  return outcome;
}

}  // namespace torv::platform::curl
