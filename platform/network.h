#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace torv::platform {

// How one HTTP client talks to its server.
struct HttpSettings {
  // Empty: no User-Agent line is sent.
  std::string userAgent;
  // Off: the request says "Connection: close".
  bool keepAlive = true;
  std::chrono::milliseconds connectTimeout{10000};
  // Longest wait for more data once connected; a stalled transfer fails then.
  std::chrono::milliseconds idleTimeout{10000};
  // Longest time for the whole request; zero: no limit.
  std::chrono::milliseconds totalTimeout{0};
  // Certificate authorities (PEM text) trusted in addition to the system's
  // store. The chain and the host name are always verified.
  std::string extraCaPem;
};

// Bytes first through last, both inclusive.
struct ByteRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

struct HttpRequest {
  enum class Method { Head, Get };
  Method method = Method::Get;
  std::string url;
  std::optional<ByteRange> range;
};

// Receivers of one request; any may be empty. A receiver that throws ends the
// transfer, and Send rethrows its exception.
struct HttpReceivers {
  // Each line of the response head as it came, with its CR LF: the status
  // line, the header lines and the empty line that ends the head.
  std::function<void(std::string_view line)> headLine;
  // Body bytes as they arrive, with the response's status code.
  std::function<void(int status, std::string_view bytes)> body;
  // Number of bytes just read from the connection (head or body).
  std::function<void(std::size_t count)> readCount;
};

struct HttpOutcome {
  // False when no complete response arrived: no connection, a failed
  // certificate check, a timeout, a broken transfer.
  bool completed = false;
  // The status code of the last response head received; 0 when none came.
  int status = 0;
  // Why the request failed, for diagnostics; empty when it completed.
  std::string error;
};

// One HTTP(S) client; it sends its requests one after another. A request
// that the client cannot even set up (a setting or an address its library
// refuses) throws PlatformError; every failure after that is an outcome.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpOutcome Send(const HttpRequest& request, const HttpReceivers& receivers) = 0;
};

// How one FTP client waits for its server. A silent server fails a step
// after these limits instead of holding the window forever.
struct FtpSettings {
  // Off: active mode, the server connects back for the data.
  bool passive = true;
  std::chrono::milliseconds connectTimeout{15000};
  // Longest wait for a reply to a command, and for more data during a
  // transfer; the step fails then.
  std::chrono::milliseconds stallTimeout{30000};
};

// Receivers of one retrieval; either may be empty. A receiver that throws ends
// the transfer, and Retrieve rethrows its exception.
struct FtpReceivers {
  // File bytes as they arrive on the data connection.
  std::function<void(std::string_view bytes)> data;
  // Number of bytes just read from the data connection.
  std::function<void(std::size_t count)> readCount;
};

// How a login or a retrieval ended.
enum class FtpOutcome {
  kDone,
  kRefused,   // the server refused the login
  kNotFound,  // no such file (or folder) on the server
  kBroken,    // the connection broke off during the transfer
  kNoAnswer,  // no connection, or no reply or data within the limits
};

// One FTP session with one server: one control connection, kept from the
// login to the release of the client. Commands run one after another. A
// command that the client cannot even set up throws PlatformError, as an
// HTTP request does.
class FtpClient {
 public:
  virtual ~FtpClient() = default;
  // Connects and logs in as "anonymous" with an anonymous-FTP password.
  virtual FtpOutcome Login() = 0;
  // Changes into 'directory' below the current one; false when refused.
  virtual bool ChangeDirectory(const std::string& directory) = 0;
  virtual bool ChangeToParentDirectory() = 0;
  // SIZE of a file in the current directory; -1 when the query fails.
  virtual std::int64_t FileSize(const std::string& name) = 0;
  // Image (binary) or ASCII type for the retrievals that follow.
  virtual void SetBinaryMode(bool binary) = 0;
  // Retrieves a file of the current directory from its first byte; what
  // arrived was handed over, whatever the outcome.
  virtual FtpOutcome Retrieve(const std::string& name, const FtpReceivers& receivers) = 0;
};

// Makes clients. Each client is independent of the ones made before.
class Network {
 public:
  virtual ~Network() = default;
  // Connections kept alive by a released client may serve the network's
  // later clients with the same extra authorities, so that fresh clients do
  // not pay a TLS handshake each.
  virtual std::unique_ptr<HttpClient> NewHttpClient(const HttpSettings& settings) = 0;
  // A client of the FTP service at 'host' (a name, an IPv4 address or an
  // IPv6 address in brackets) and 'port'; nothing is sent before Login.
  virtual std::unique_ptr<FtpClient> NewFtpClient(const std::string& host, const std::string& port,
                                                  const FtpSettings& settings) = 0;
};

// The network of this build: libcurl with OpenSSL on POSIX, WinHTTP and
// WinINet on Windows.
std::unique_ptr<Network> CreateNetwork();

}  // namespace torv::platform
