#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/network.h"
#include "tests/downloads/ftp_server.h"

namespace torv::platform {
namespace {

using downloads::testing::FreePort;
using downloads::testing::FtpServer;

// Bytes that no transfer mode leaves alone: every byte value, CR LF and lone
// LF, over several reads.
std::string Payload(std::size_t size) {
  std::string bytes;
  bytes.reserve(size);
  for (std::size_t i = 0; bytes.size() < size; ++i) {
    bytes += static_cast<char>((i * 131 + i / 7) & 0xFF);
    if (i % 1000 == 0) bytes += "\r\n\n";
  }
  bytes.resize(size);
  return bytes;
}

struct Retrieved {
  std::string bytes;
  std::size_t counted = 0;
  int reads = 0;
  bool ok = false;
};

Retrieved RetrieveInto(FtpClient& client, const std::string& name) {
  Retrieved result;
  FtpReceivers receivers;
  receivers.data = [&result](std::string_view bytes) { result.bytes += bytes; };
  receivers.readCount = [&result](std::size_t count) {
    result.counted += count;
    ++result.reads;
  };
  result.ok = client.Retrieve(name, receivers);
  return result;
}

class FtpClientTest : public ::testing::Test {
 protected:
  FtpServer server_{FreePort()};
  std::unique_ptr<Network> network_ = CreateNetwork();

  std::unique_ptr<FtpClient> Client(FtpSettings settings = {}) {
    return network_->NewFtpClient("127.0.0.1", std::to_string(server_.Port()), settings);
  }
};

TEST_F(FtpClientTest, AnonymousSessionRetrievesTheFileExactlyInBinaryPassiveMode) {
  const std::string payload = Payload(3 * 1024 * 1024 + 17);
  server_.Publish("autocad/3D.7z", payload);
  auto client = Client();

  ASSERT_TRUE(client->Login());
  ASSERT_TRUE(client->ChangeDirectory("autocad"));
  EXPECT_EQ(client->FileSize("3D.7z"), static_cast<std::int64_t>(payload.size()));
  client->SetBinaryMode(true);
  const Retrieved retrieved = RetrieveInto(*client, "3D.7z");
  EXPECT_TRUE(client->ChangeToParentDirectory());

  EXPECT_TRUE(retrieved.ok);
  EXPECT_TRUE(retrieved.bytes == payload);
  EXPECT_EQ(retrieved.counted, payload.size());
  EXPECT_GT(retrieved.reads, 1);  // reported as the reads come, not once at the end
  const auto commands = server_.Commands();
  const auto has = [&commands](const std::string& prefix) {
    return std::any_of(commands.begin(), commands.end(),
                       [&prefix](const std::string& line) { return line.starts_with(prefix); });
  };
  EXPECT_TRUE(has("USER anonymous"));
  EXPECT_TRUE(has("TYPE I"));
  EXPECT_TRUE(has("SIZE 3D.7z"));
  EXPECT_TRUE(has("RETR 3D.7z"));
  EXPECT_TRUE(has("EPSV") || has("PASV"));
  EXPECT_FALSE(has("PORT") || has("EPRT"));
  EXPECT_FALSE(has("REST") && !has("REST 0"));  // never resumes
  // One login: the control connection is kept across the commands.
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const std::string& line) { return line.starts_with("USER"); }),
            1);
}

TEST_F(FtpClientTest, MissingDirectoryAndFileAreReportedAndTheSessionGoesOn) {
  server_.Publish("autocad/other.bin", "x");
  auto client = Client();
  ASSERT_TRUE(client->Login());

  EXPECT_FALSE(client->ChangeDirectory("nowhere"));
  EXPECT_EQ(client->FileSize("3D.7z"), -1);
  ASSERT_TRUE(client->ChangeDirectory("autocad"));
  EXPECT_EQ(client->FileSize("3D.7z"), -1);
  EXPECT_FALSE(RetrieveInto(*client, "3D.7z").ok);
  EXPECT_EQ(client->FileSize("other.bin"), 1);
  EXPECT_EQ(RetrieveInto(*client, "other.bin").bytes, "x");
}

TEST_F(FtpClientTest, ReceiverThatThrowsEndsTheTransferWithItsError) {
  server_.Publish("big.bin", Payload(4 * 1024 * 1024));
  auto client = Client();
  ASSERT_TRUE(client->Login());
  FtpReceivers receivers;
  std::size_t taken = 0;
  receivers.data = [&taken](std::string_view bytes) {
    taken += bytes.size();
    throw std::runtime_error("disk full");
  };
  EXPECT_THROW(
      {
        try {
          client->Retrieve("big.bin", receivers);
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "disk full");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_LT(taken, 4u * 1024 * 1024);
}

TEST(FtpClientFailures, NoServerAndSilentServerFailTheLoginWithinTheLimits) {
  auto network = CreateNetwork();
  FtpSettings settings;
  settings.connectTimeout = std::chrono::milliseconds(2000);
  settings.stallTimeout = std::chrono::milliseconds(1000);

  auto closed = network->NewFtpClient("127.0.0.1", std::to_string(FreePort()), settings);
  EXPECT_FALSE(closed->Login());
  EXPECT_EQ(closed->FileSize("3D.7z"), -1);
  EXPECT_FALSE(closed->ChangeDirectory("autocad"));
  EXPECT_FALSE(RetrieveInto(*closed, "3D.7z").ok);

  // Accepts the connection and never greets.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  auto silent = network->NewFtpClient("127.0.0.1", std::to_string(ntohs(address.sin_port)), settings);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(silent->Login());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ::close(listener);
}

}  // namespace
}  // namespace torv::platform
