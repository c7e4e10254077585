// The host side of the Wine stage (scripts/run-wine-tests.sh): starts the
// servers that the Windows programs under Wine talk to, makes the keys and
// signatures of their signature tests with the openssl tool, and writes what
// they need to know as shell assignments to <folder>/stage.env. Runs until
// SIGTERM or SIGINT, then ends every server by its PID.
//
// Usage: torv_wine_stage_servers <folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>

#include "tests/downloads/download_servers.h"
#include "tests/downloads/ftp_server.h"
#include "tests/downloads/proxy_server.h"
#include "tests/downloads/server_stage.h"

namespace fs = std::filesystem;
using namespace torv::downloads::testing;

namespace {

// A key pair on P-256, a message signed with it as a release is signed, and
// keys that the verifier must refuse.
void MakeSigningMaterial(const fs::path& folder) {
  fs::create_directories(folder);
  const auto file = [&folder](const char* name) { return (folder / name).string(); };
  const auto keyPair = [&file](const char* curveOption, const char* privateName, const char* publicName) {
    RunCommand(
        {"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", curveOption, "-out", file(privateName)});
    RunCommand({"openssl", "ec", "-in", file(privateName), "-pubout", "-out", file(publicName)});
  };
  keyPair("ec_paramgen_curve:P-256", "update.key", "update-public.pem");
  keyPair("ec_paramgen_curve:P-256", "other.key", "other-public.pem");
  keyPair("ec_paramgen_curve:P-384", "p384.key", "p384-public.pem");
  RunCommand({"openssl", "genpkey", "-algorithm", "ED25519", "-out", file("ed25519.key")});
  RunCommand({"openssl", "pkey", "-in", file("ed25519.key"), "-pubout", "-out", file("ed25519-public.pem")});
  // Long enough that the digest takes more than one block.
  std::string message;
  for (int line = 0; line < 5000; ++line) message += "date=2024-03-15 line " + std::to_string(line) + "\r\n";
  WriteHostFile(folder / "message.bin", message);
  RunCommand({"openssl", "dgst", "-sha256", "-sign", file("update.key"), "-out", file("message.sig"),
              file("message.bin")});
  for (const char* secret : {"update.key", "other.key", "p384.key", "ed25519.key"})
    fs::remove(folder / secret);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  BlockStopSignals();
  try {
    const fs::path folder = argv[1];
    DownloadServers servers;
    // The authority the tests install into the prefix's root store, as a
    // company installs its own, with a server of the same site of its own.
    const TestCa systemCa(servers.folder.Path() / "ca", "system");
    // One host for the site: the FTP service of the download server setting
    // is on its host.
    const NginxServer systemNginx(systemCa, servers.nginx.Root(), servers.nginx.Address());
    const FtpServer ftp(servers.nginx.Address());
    const ProxyServer proxy;
    MakeSigningMaterial(folder / "signing");
    WriteAssignments(folder / "stage.env",
                     {{"TORV_TEST_HOST", servers.nginx.Address()},
                      {"TORV_TEST_HTTPS_PORT", std::to_string(servers.nginx.Port())},
                      {"TORV_TEST_SITE_ROOT", servers.nginx.Root().string()},
                      {"TORV_TEST_ACCESS_LOG", servers.nginx.AccessLog().string()},
                      {"TORV_TEST_CA", servers.ca.Certificate().string()},
                      {"TORV_TEST_OTHER_CA", servers.otherCa.Certificate().string()},
                      {"TORV_TEST_SYSTEM_HTTPS_PORT", std::to_string(systemNginx.Port())},
                      {"TORV_TEST_SYSTEM_ACCESS_LOG", systemNginx.AccessLog().string()},
                      {"TORV_TEST_SYSTEM_CA", systemCa.Certificate().string()},
                      {"TORV_TEST_FTP_PORT", std::to_string(ftp.Port())},
                      {"TORV_TEST_FTP_ROOT", ftp.Root().string()},
                      {"TORV_TEST_FTP_LOG", ftp.CommandLog().string()},
                      {"TORV_TEST_PROXY_PORT", std::to_string(proxy.Port())},
                      {"TORV_TEST_PROXY_LOG", proxy.Log().string()},
                      {"TORV_TEST_SIGNING", (folder / "signing").string()}});
    WaitForStop();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wine stage servers: %s\n", error.what());
    return 1;
  }
}
