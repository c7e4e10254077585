#pragma once

#include <optional>
#include <string>

#include "platform/network.h"
#include "platform/windows/internet_handles.h"

namespace torv::platform::windows {

// An FTP session on WinINet: the login opens the control connection, which
// WinINet keeps for the commands that follow until the client is released.
// Always direct: WinINet's FTP does not pass through web proxies.
class WinInetFtpClient : public FtpClient {
 public:
  WinInetFtpClient(std::string host, std::string port, FtpSettings settings);

  FtpOutcome Login() override;
  bool ChangeDirectory(const std::string& directory) override;
  bool ChangeToParentDirectory() override;
  std::int64_t FileSize(const std::string& name) override;
  void SetBinaryMode(bool binary) override { binary_ = binary; }
  FtpOutcome Retrieve(const std::string& name, const FtpReceivers& receivers) override;

 private:
  // Sends one command that opens no data connection; true for a positive
  // reply, whose text 'reply' receives when given.
  bool Command(const std::string& line, std::string* reply = nullptr);

  std::string host_;
  std::string port_;
  FtpSettings settings_;
  bool binary_ = true;
  std::optional<InternetHandle> internet_;
  std::optional<InternetHandle> session_;
};

}  // namespace torv::platform::windows
