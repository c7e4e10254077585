// The download server of `make demo` on a loopback address of its own, so
// that it runs beside the tests' servers: nginx over HTTPS with a demo
// certificate authority, and the FTP service on port 2121 of the same host. It
// publishes a status file with no update due and a small 3D model archive
// whose marker file is complete, writes what the demo needs to know as shell
// assignments to <folder>/servers.env, and runs until SIGTERM or SIGINT;
// then every server is ended by its PID.
//
// Usage: torv_demo_servers <folder> <product.json>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "settings/product_data.h"
#include "tests/downloads/ftp_server.h"
#include "tests/downloads/model_archive.h"
#include "tests/downloads/nginx_server.h"
#include "tests/downloads/server_stage.h"

namespace fs = std::filesystem;
using namespace torv::downloads::testing;

namespace {

// Models of a few groups; the marker file has the size of a complete unpack.
void PublishModelArchive(const fs::path& archive, const torv::settings::ProductData& product) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"CB/ТОРВ/" + product.modelMarkerFile,
       std::string(static_cast<std::size_t>(product.modelMarkerSize), 'M')},
      {"CB/ТОРВ/ВА-ТОРВ-63.ipt", "demo model of ВА-ТОРВ-63\n"},
      {"MS/ТОРВ/КМ-ТОРВ-25.ipt", "demo model of КМ-ТОРВ-25\n"},
      {"TRMS/ТОРВ/КН-ТОРВ-2,5.ipt", "demo model of КН-ТОРВ-2,5\n"}};
  for (const std::string& file : product.extraModelFiles) files.emplace_back("PNEU-VAC/" + file, "demo\n");
  WriteModelArchive(archive, files);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <product.json>\n", argv[0]);
    return 2;
  }
  BlockStopSignals();
  try {
    const fs::path folder = fs::absolute(argv[1]);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const auto product = torv::settings::ParseProductData(ReadHostFile(argv[2]), argv[2]);
    const TestCa ca(folder / "ca", "demo");
    const NginxServer nginx(ca, folder / "site");
    const FtpServer ftp(nginx.Address());
    // The date a first start stores as local_date: no update is due.
    WriteHostFile(nginx.Root() / "ftp/autocad/status_up.ini", "[Update]\r\ndate_global=09.09.1999\r\n");
    PublishModelArchive(ftp.Root() / "autocad" / "3D.7z", product);
    WriteAssignments(folder / "servers.env",
                     {{"TORV_DEMO_SERVER", nginx.Server()}, {"TORV_DEMO_CA", ca.Certificate().string()}});
    WaitForStop();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "demo servers: %s\n", error.what());
    return 1;
  }
}
