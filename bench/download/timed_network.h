#pragma once

#include <chrono>
#include <memory>

#include "platform/network.h"

namespace torv::bench {

// What a TimedNetwork saw of its FTP clients, in seconds of wall time.
struct FtpTimes {
  // From the first login to the end of the last retrieval: the transfer as
  // a user waits for it (connection, login, SIZE, RETR), not the unpack.
  double transfer = 0;
  // Inside the receivers of the retrievals: the progress callback with its
  // turn of the event loop, and the writes into the file.
  double progressCallback = 0;
  double fileWrites = 0;
  double bytes = 0;
  double reads = 0;  // read events of the data connections
};

// A network that passes everything on and times its FTP clients.
class TimedNetwork : public platform::Network {
 public:
  explicit TimedNetwork(std::unique_ptr<platform::Network> network) : network_(std::move(network)) {}

  const FtpTimes& Times() const { return times_; }

  std::unique_ptr<platform::HttpClient> NewHttpClient(const platform::HttpSettings& settings) override {
    return network_->NewHttpClient(settings);
  }
  std::unique_ptr<platform::FtpClient> NewFtpClient(const std::string& host, const std::string& port,
                                                    const platform::FtpSettings& settings) override;

 private:
  friend class TimedFtpClient;
  std::unique_ptr<platform::Network> network_;
  FtpTimes times_;
  std::chrono::steady_clock::time_point firstLogin_;
  bool loggedIn_ = false;
};

}  // namespace torv::bench
