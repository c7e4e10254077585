#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/downloads/access_log.h"

namespace torv::downloads::testing {

// The servers that the network tests of both faces run against: nginx over
// HTTPS and the FTP service, on loopback. The Linux tests start them in
// their own process; for the Windows programs under Wine the host side of
// the Wine stage starts them and names them in the environment.
struct TestSite {
  // nginx on a loopback address of its own, with a certificate of 'caPem's
  // authority, which the system's store does not hold, naming the address;
  // also on 127.0.0.1 at the same port, a name the certificate does not carry.
  std::string httpsHost;
  int httpsPort = 0;
  std::filesystem::path siteRoot;
  std::filesystem::path accessLog;
  std::string caPem;
  // An authority that has nothing to do with the server.
  std::string otherCaPem;
  // The anonymous FTP service and the log of the command lines it received.
  std::string ftpHost;
  int ftpPort = 0;
  std::filesystem::path ftpRoot;
  std::filesystem::path ftpLog;
  // False where the FTP client cannot bound its wait for a server that never
  // greets: Wine's WinINet waits a fixed 30 s per reply, whatever its limits.
  bool ftpGreetingWaitBounded = true;

  // "<address>:<port>" of the HTTPS server.
  std::string Server() const { return httpsHost + ":" + std::to_string(httpsPort); }
  // Writes a file that nginx serves at 'uri' ("/ftp/autocad/...").
  void Publish(const std::string& uri, const std::string& bytes) const;
  std::vector<LoggedRequest> Requests(std::size_t atLeast = 0) const {
    return ReadAccessLog(accessLog, atLeast);
  }
  // Writes a file that the FTP service offers at 'path' ("autocad/3D.7z").
  void PublishFtp(const std::string& path, const std::string& bytes) const;
  // The FTP command lines received so far ("USER anonymous", "TYPE I", ...).
  std::vector<std::string> FtpCommands() const;
};

// The site of this test program, set up at first use.
const TestSite& Site();

}  // namespace torv::downloads::testing
