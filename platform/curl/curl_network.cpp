#include <map>
#include <memory>
#include <string>

#include "platform/curl/curl_ftp_client.h"
#include "platform/curl/curl_http_client.h"
#include "platform/network.h"

namespace torv::platform {
namespace {

class CurlNetwork : public Network {
 public:
  std::unique_ptr<HttpClient> NewHttpClient(const HttpSettings& settings) override {
    auto& commons = commons_[settings.extraCaPem];
    if (!commons) commons = std::make_shared<curl::ClientCommons>(settings.extraCaPem);
    return std::make_unique<curl::CurlHttpClient>(settings, commons);
  }
  std::unique_ptr<FtpClient> NewFtpClient(const std::string& host, const std::string& port,
                                          const FtpSettings& settings) override {
    return std::make_unique<curl::CurlFtpClient>(host, port, settings);
  }

 private:
  // One store and one set of connections per set of extra authorities, so
  // that clients never trust what another client's settings added.
  std::map<std::string, std::shared_ptr<curl::ClientCommons>> commons_;
};

}  // namespace

std::unique_ptr<Network> CreateNetwork() { return std::make_unique<CurlNetwork>(); }

}  // namespace torv::platform
