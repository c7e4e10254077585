#include "bench/download/timed_network.h"

namespace torv::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

class TimedFtpClient : public platform::FtpClient {
 public:
  TimedFtpClient(std::unique_ptr<platform::FtpClient> client, TimedNetwork& network)
      : client_(std::move(client)), network_(network) {}

  platform::FtpOutcome Login() override {
    if (!network_.loggedIn_) network_.firstLogin_ = Clock::now();
    network_.loggedIn_ = true;
    return client_->Login();
  }
  bool ChangeDirectory(const std::string& directory) override { return client_->ChangeDirectory(directory); }
  bool ChangeToParentDirectory() override { return client_->ChangeToParentDirectory(); }
  std::int64_t FileSize(const std::string& name) override { return client_->FileSize(name); }
  void SetBinaryMode(bool binary) override { client_->SetBinaryMode(binary); }

  platform::FtpOutcome Retrieve(const std::string& name, const platform::FtpReceivers& receivers) override {
    FtpTimes& times = network_.times_;
    platform::FtpReceivers timed;
    timed.data = [&](std::string_view bytes) {
      const auto start = Clock::now();
      if (receivers.data) receivers.data(bytes);
      times.fileWrites += Since(start);
    };
    timed.readCount = [&](std::size_t count) {
      times.bytes += static_cast<double>(count);
      ++times.reads;
      const auto start = Clock::now();
      if (receivers.readCount) receivers.readCount(count);
      times.progressCallback += Since(start);
    };
    const platform::FtpOutcome retrieved = client_->Retrieve(name, timed);
    times.transfer = Since(network_.firstLogin_);
    return retrieved;
  }

 private:
  std::unique_ptr<platform::FtpClient> client_;
  TimedNetwork& network_;
};

std::unique_ptr<platform::FtpClient> TimedNetwork::NewFtpClient(const std::string& host,
                                                                const std::string& port,
                                                                const platform::FtpSettings& settings) {
  return std::make_unique<TimedFtpClient>(network_->NewFtpClient(host, port, settings), *this);
}

}  // namespace torv::bench
