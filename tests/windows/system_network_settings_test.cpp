// What only the Windows network face has: the machine's root store and the
// proxy named in the user's Internet settings. The Wine stage installed its
// "system" test authority into the prefix's root store and runs a forward
// proxy (tinyproxy) on loopback.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/network.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32.h"
#include "tests/downloads/host_files.h"
#include "tests/downloads/test_site.h"
#include "tests/windows/connection_settings.h"
#include "tests/windows/wine_stage.h"

namespace torv::platform {
namespace {

using downloads::testing::ReadHostFile;
using downloads::testing::Site;
using windows_testing::StagePath;
using windows_testing::StageVariable;

// The server of the site whose certificate comes from the authority in the
// root store; it names the site's address ('Site().httpsHost'), and it also
// listens on 127.0.0.1.
std::string SystemUrl(const std::string& host, const std::string& path) {
  return "https://" + host + ":" + StageVariable("TORV_TEST_SYSTEM_HTTPS_PORT") + path;
}

struct Fetched {
  HttpOutcome outcome;
  std::string body;
};

Fetched Get(Network& network, const std::string& url, const std::string& extraCaPem = {}) {
  Fetched fetched;
  HttpSettings settings;
  settings.extraCaPem = extraCaPem;
  HttpReceivers receivers;
  receivers.body = [&fetched](int, std::string_view bytes) { fetched.body += bytes; };
  fetched.outcome = network.NewHttpClient(settings)->Send({HttpRequest::Method::Get, url, {}}, receivers);
  return fetched;
}

TEST(SystemStore, TrustsTheServersOfItsRootsAndOnlyForTheirNames) {
  Site().Publish("/ftp/autocad/system.txt", "trusted by the store");
  auto network = CreateNetwork();

  const Fetched plain = Get(*network, SystemUrl(Site().httpsHost, "/ftp/autocad/system.txt"));
  EXPECT_TRUE(plain.outcome.completed) << plain.outcome.error;
  EXPECT_EQ(plain.body, "trusted by the store");
  // Extra authorities add to the store; they take nothing from it.
  const Fetched extra =
      Get(*network, SystemUrl(Site().httpsHost, "/ftp/autocad/system.txt"), Site().otherCaPem);
  EXPECT_TRUE(extra.outcome.completed) << extra.outcome.error;

  const Fetched wrongName = Get(*network, SystemUrl("127.0.0.1", "/ftp/autocad/system.txt"));
  EXPECT_FALSE(wrongName.outcome.completed);
  EXPECT_EQ(wrongName.body, "");
  const Fetched notInStore = Get(*network, "https://" + Site().Server() + "/ftp/autocad/system.txt");
  EXPECT_FALSE(notInStore.outcome.completed);
  EXPECT_EQ(notInStore.body, "");
}

// The user's Internet settings naming a proxy for as long as the object lives.
class InternetSettingsProxy {
 public:
  static inline const std::wstring kKey = windows::ToWide(windows_testing::kConnectionsKey);
  static inline const std::wstring kValue = windows::ToWide(windows_testing::kConnectionSettingsValue);

  explicit InternetSettingsProxy(const std::string& proxy) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                    nullptr);
    DWORD size = 0;
    if (RegQueryValueExW(key_, kValue.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
      old_.resize(size);
      RegQueryValueExW(key_, kValue.c_str(), nullptr, nullptr, old_.data(), &size);
      hadOld_ = true;
    }
    const std::vector<BYTE> blob = windows_testing::ConnectionSettingsNaming(proxy);
    RegSetValueExW(key_, kValue.c_str(), 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size()));
  }
  ~InternetSettingsProxy() {
    if (hadOld_) {
      RegSetValueExW(key_, kValue.c_str(), 0, REG_BINARY, old_.data(), static_cast<DWORD>(old_.size()));
    } else {
      RegDeleteValueW(key_, kValue.c_str());
    }
    RegCloseKey(key_);
  }
  InternetSettingsProxy(const InternetSettingsProxy&) = delete;
  InternetSettingsProxy& operator=(const InternetSettingsProxy&) = delete;

 private:
  HKEY key_ = nullptr;
  bool hadOld_ = false;
  std::vector<BYTE> old_;
};

TEST(InternetSettings, ProxyTheyNameCarriesTheDownload) {
  Site().Publish("/ftp/autocad/proxied.bin", "through the proxy");
  const InternetSettingsProxy proxy("127.0.0.1:" + StageVariable("TORV_TEST_PROXY_PORT"));
  // A network finds the proxy of an address once, with its first client.
  auto network = CreateNetwork();

  const Fetched fetched = Get(*network, SystemUrl(Site().httpsHost, "/ftp/autocad/proxied.bin"));

  EXPECT_TRUE(fetched.outcome.completed) << fetched.outcome.error;
  EXPECT_EQ(fetched.body, "through the proxy");
  const std::string log = ReadHostFile(StagePath("TORV_TEST_PROXY_LOG"));
  EXPECT_NE(log.find("CONNECT " + Site().httpsHost + ":" + StageVariable("TORV_TEST_SYSTEM_HTTPS_PORT")),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace torv::platform
