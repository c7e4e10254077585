// The 3D step's FTP transfer of a 200 MiB and a 2 GiB archive, from the
// test FTP server on loopback, against curl fetching the same file in the
// same run. Each transfer runs in a process of its own, so that each peak
// resident set is its own: the window (TForm1, offscreen) on a simulated
// workstation runs the installation's 3D step, Core().DownloadModels(),
// whose progress callback turns the real event loop; the time is the
// transfer's, from the login to the end of the retrieval, without the
// unpack (no 7-Zip in the installer's folder). The files lie on tmpfs
// when it has the room. The last line holds the figures as name=value
// pairs; peak RSS in MiB.
// Usage: bench_3d
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/form1.h"
#include "bench/bench_folder.h"
#include "bench/download/big_file.h"
#include "bench/download/timed_network.h"
#include "bench/measure.h"
#include "platform/posix/simulation.h"
#include "platform/signature.h"
#include "tests/downloads/ftp_server.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"

namespace {

using namespace torv;
namespace fs = std::filesystem;

constexpr std::uintmax_t kMiB = 1u << 20;
// Each client goes first in half of them.
constexpr int kRounds = 4;
// Inventor's library folder of the demo machine: the 3D step's target.
const std::string kModels = "C:\\Users\\Public\\Documents\\Autodesk\\Inventor Electrical Library 2019\\";

struct Size {
  const char* name;
  std::uintmax_t bytes;
};
const Size kSizes[] = {{"200 MiB", 200 * kMiB}, {"2 GiB", 2048 * kMiB}};

// "name=value" pairs of one line.
std::map<std::string, double> Figures(const std::string& line) {
  std::map<std::string, double> figures;
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    const auto equals = word.find('=');
    if (equals == std::string::npos) continue;
    double value = 0;
    std::from_chars(word.data() + equals + 1, word.data() + word.size(), value);
    figures[word.substr(0, equals)] = value;
  }
  return figures;
}

// The child: the window on the machine in 'root', downloading the models
// into kModels; prints what the timed network saw.
int DownloadInTheWindow(int argc, char** argv, const fs::path& root) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  const fixtures::Workstation machine(root);
  auto options = machine.Simulation();
  options.environment["TORV_FREE_SPACE"] = "C=99999999999;D=99999999999";
  const auto system = platform::posix::CreateSimulatedServices(options);
  bench::TimedNetwork network(platform::CreateNetwork());
  const auto verifier = platform::CreateSignatureVerifier();
  fixtures::ScriptedUser user;
  const platform::Services services = system->Bind({user, network, *verifier});

  app::TForm1 form(services);
  form.show();
  // The window's one check box asks for the models.
  form.findChild<QCheckBox*>()->setChecked(true);
  form.Core().UseModelFolder(kModels);
  QApplication::processEvents();
  const downloads::ModelPackageReport report = form.Core().DownloadModels();
  const bench::FtpTimes& times = network.Times();
  // The application has switched the C locale to the user's: numbers for the
  // parent are written without it.
  std::string line;
  for (const auto& [name, value] : {std::pair{"transfer_s", times.transfer},
                                    {"callback_s", times.progressCallback},
                                    {"writes_s", times.fileWrites},
                                    {"bytes", times.bytes},
                                    {"reads", times.reads},
                                    {"received", report.transfer.receivedBytes}}) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    line += std::string(name) + "=" + std::string(text, end) + " ";
  }
  std::puts(line.c_str());
  return 0;
}

struct Run {
  double seconds = 0;
  double peakRssMib = 0;
  double callbackShare = 0;
  double writesShare = 0;
  double reads = 0;
};

Run InTheWindow(const fs::path& self, const fs::path& root, const fs::path& output, std::uintmax_t size) {
  // Its errors (the unpack script finds no 7-Zip) are shown only if it fails.
  const bench::ChildRun child = bench::RunChild({self.string(), "--window", root.string()},
                                                {{}, output.string(), output.string() + ".errors"});
  auto figures = Figures(child.output);
  if (figures["bytes"] != static_cast<double>(size) || figures["received"] != static_cast<double>(size))
    throw std::runtime_error("the window received " + std::to_string(figures["bytes"]) + " bytes");
  return {figures["transfer_s"], child.peakRssMib, figures["callback_s"] / figures["transfer_s"],
          figures["writes_s"] / figures["transfer_s"], figures["reads"]};
}

Run WithCurl(const std::string& url, const fs::path& file, const fs::path& output) {
  const bench::ChildRun child = bench::RunChild({"curl", "--silent", "--show-error", "--fail", "-o",
                                                 file.string(), "-w", "time_total=%{time_total}", url},
                                                {{}, output.string()});
  return {Figures(child.output)["time_total"], child.peakRssMib};
}

Run Fastest(const std::vector<Run>& runs) {
  return *std::min_element(runs.begin(), runs.end(),
                           [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
}

double HighestRss(const std::vector<Run>& runs) {
  double highest = 0;
  for (const Run& run : runs) highest = std::max(highest, run.peakRssMib);
  return highest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--window") return DownloadInTheWindow(argc, argv, argv[2]);
  try {
    // The served archive and one download at a time.
    const bench::BenchFolder folder("bench-3d", 2 * kSizes[1].bytes + 256 * kMiB);
    std::printf("files in %s (%s)\n", folder.Path().c_str(),
                folder.OnTmpfs() ? "tmpfs" : "not tmpfs: /dev/shm is short of space");
    // The FTP server's folder goes there too.
    ::setenv("TMPDIR", folder.Path().c_str(), 1);
    downloads::testing::FtpServer ftp;
    const fixtures::Workstation machine(folder.Path() / "machine");
    machine.BuildDemoMachine();
    // The download server's host is the FTP service's address.
    machine.WriteConfigIni("[Download]\r\nServer=" + ftp.Address() + ":9\r\n");
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path served = ftp.Root() / "autocad" / "3D.7z";
    const fs::path ours = machine.Native(kModels + "3D.7z");
    const fs::path theirs = folder.Path() / "curl-3D.7z";
    const fs::path output = folder.Path() / "child.out";
    const std::string url = "ftp://" + ftp.Address() + ":" + std::to_string(ftp.Port()) + "/autocad/3D.7z";

    std::map<std::string, Run> window, curl;
    double lowestRatio = 0;
    for (const Size& size : kSizes) {
      bench::WriteBigFile(served, size.bytes);
      // A transfer that does not count: the first after the archive was
      // written meets a machine still making room for it.
      WithCurl(url, theirs, output);
      fs::remove(theirs);
      std::vector<Run> windowRuns, curlRuns;
      for (int round = 0; round < kRounds; ++round) {
        // Taking turns at going first.
        for (int turn = 0; turn < 2; ++turn) {
          if ((round + turn) % 2 == 0) {
            windowRuns.push_back(InTheWindow(self, folder.Path() / "machine", output, size.bytes));
          } else {
            curlRuns.push_back(WithCurl(url, theirs, output));
          }
        }
        if (fs::file_size(ours) != size.bytes || fs::file_size(theirs) != size.bytes)
          throw std::runtime_error("a download came out short");
        fs::remove(ours);
        fs::remove(theirs);
        const Run& w = windowRuns.back();
        const Run& c = curlRuns.back();
        std::printf(
            "%s run %d: window %.3f s (%.0f reads; progress callback %.1f%%, file writes %.1f%%), "
            "%.1f MiB; curl %.3f s, %.1f MiB\n",
            size.name, round + 1, w.seconds, w.reads, 100 * w.callbackShare, 100 * w.writesShare,
            w.peakRssMib, c.seconds, c.peakRssMib);
      }
      fs::remove(served);
      window[size.name] = Fastest(windowRuns);
      window[size.name].peakRssMib = HighestRss(windowRuns);
      curl[size.name] = Fastest(curlRuns);
      curl[size.name].peakRssMib = HighestRss(curlRuns);
      const double ratio = curl[size.name].seconds / window[size.name].seconds;
      lowestRatio = lowestRatio == 0 ? ratio : std::min(lowestRatio, ratio);
    }

    std::printf("%-8s %10s %9s %14s %10s %9s %14s %16s\n", "archive", "window s", "MiB/s", "window RSS MiB",
                "curl s", "MiB/s", "curl RSS MiB", "callback share");
    for (const Size& size : kSizes) {
      const Run& w = window[size.name];
      const Run& c = curl[size.name];
      const double mib = static_cast<double>(size.bytes) / kMiB;
      std::printf("%-8s %10.3f %9.1f %14.1f %10.3f %9.1f %14.1f %15.1f%%\n", size.name, w.seconds,
                  mib / w.seconds, w.peakRssMib, c.seconds, mib / c.seconds, c.peakRssMib,
                  100 * w.callbackShare);
    }
    std::printf(
        "best of %d in turns; throughput_ratio is curl's time over the window's, the lower of the two\n",
        kRounds);
    std::printf("throughput_ratio=%.3f rss_200mib=%.1f rss_2gib=%.1f curl_rss_2gib=%.1f\n", lowestRatio,
                window["200 MiB"].peakRssMib, window["2 GiB"].peakRssMib, curl["2 GiB"].peakRssMib);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_3d: %s\n", error.what());
    return 1;
  }
}
