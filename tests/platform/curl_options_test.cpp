// libcurl refuses some option values (a text longer than its 8 000 000
// characters, for one). The clients of the POSIX face stop there with the
// reason, instead of running a request that lacks the refused option.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/errors.h"
#include "platform/network.h"

namespace torv::platform {
namespace {

const std::string kRefusedName(8'000'001, 'a');

std::string ErrorOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const PlatformError& error) {
    return error.what();
  }
  return "no error";
}

TEST(CurlOptionsTest, AnAddressLibcurlRefusesEndsTheRequestWithItsReason) {
  const auto network = CreateNetwork();
  const std::string refused =
      "Не удалось подготовить сетевой запрос: libcurl не принимает параметр CURLOPT_URL "
      "(A libcurl function was given a bad argument)";
  EXPECT_EQ(ErrorOf([&] {
              network->NewHttpClient({})->Send(
                  {HttpRequest::Method::Get, "https://localhost/" + kRefusedName, {}}, {});
            }),
            refused);
  EXPECT_EQ(ErrorOf([&] { network->NewFtpClient(kRefusedName, "2121", {})->Login(); }), refused);
}

}  // namespace
}  // namespace torv::platform
