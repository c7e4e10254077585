#pragma once

#include <string>
#include <vector>

#include "platform/curl/curl_handle.h"
#include "platform/network.h"

namespace torv::platform::curl {

// An FTP session on one libcurl easy handle, whose control connection
// libcurl keeps open between the commands. libcurl changes directory for
// every request from the login folder, so the client keeps the current
// directory itself and names it in each request.
class CurlFtpClient : public FtpClient {
 public:
  CurlFtpClient(std::string host, std::string port, FtpSettings settings);

  FtpOutcome Login() override;
  bool ChangeDirectory(const std::string& directory) override;
  bool ChangeToParentDirectory() override;
  std::int64_t FileSize(const std::string& name) override;
  void SetBinaryMode(bool binary) override { binary_ = binary; }
  FtpOutcome Retrieve(const std::string& name, const FtpReceivers& receivers) override;

 private:
  // The address of the current directory, followed by 'rest' (escaped here).
  std::string Url(const std::vector<std::string>& directories, const std::string& file) const;
  // Runs one request without a transfer: the directory changes, and SIZE
  // when a file is named.
  bool Query(const std::vector<std::string>& directories, const std::string& file);
  void Prepare(const std::string& url, bool noBody);

  EasyHandle handle_ = NewEasyHandle();
  std::string host_;
  std::string port_;
  FtpSettings settings_;
  bool loggedIn_ = false;
  bool binary_ = true;
  std::vector<std::string> directories_;
};

}  // namespace torv::platform::curl
