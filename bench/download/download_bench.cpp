// getfile against `curl -o` for the same 200 MiB file from the same nginx on
// loopback: throughput and peak memory of each, the best of five runs.
// Usage: bench_download
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "downloads/http_download.h"
#include "platform/posix/simulation.h"
#include "tests/downloads/download_servers.h"
#include "tests/fixtures/workstation.h"

extern char** environ;

namespace {
using namespace torv;
namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 200u * 1024 * 1024;
constexpr int kRounds = 5;

struct Run {
  double seconds = 0;
  double peakRssMib = 0;
};

// Runs a program and measures it alone: its wall time and peak resident set.
Run Measure(const std::vector<std::string>& argv) {
  // Dirty pages of earlier runs must not be written back on this run's time.
  ::sync();
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
    throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
  return {elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

Run Best(std::vector<Run> runs) {
  return *std::min_element(runs.begin(), runs.end(),
                           [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
}

void WriteBigFile(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::string block(1 << 20, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  for (std::size_t written = 0; written < kFileSize; written += block.size())
    out.write(block.data(), block.size());
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The child: one getfile on the simulated machine whose drives are 'drives'.
int FetchWithGetfile(const std::string& drives, const std::string& caFile, const std::string& url) {
  platform::posix::SimulationOptions options;
  options.drivesRoot = drives;
  options.executableDirectory = std::string(fixtures::Workstation::kInstallerDirectory);
  const auto machine = platform::posix::CreateSimulatedServices(options);
  const auto services = machine->Bind();
  const auto network = platform::CreateNetwork();
  std::ifstream in(caFile);
  const std::string caPem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  downloads::DownloadState state;
  downloads::getfile(state, {*services.files, *network, options.executableDirectory, caPem}, url, "big.bin");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--getfile") return FetchWithGetfile(argv[2], argv[3], argv[4]);
  try {
    auto& servers = downloads::testing::Servers();
    WriteBigFile(servers.nginx.Root() / "ftp" / "autocad" / "big.bin");
    const std::string url = "https://" + servers.nginx.Server() + "/ftp/autocad/big.bin";
    const fixtures::Workstation workstation;
    const fs::path ours =
        workstation.Native(std::string(fixtures::Workstation::kInstallerDirectory) + "big.bin");
    const fs::path theirs = workstation.Root() / "curl.bin";
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    std::vector<Run> getfileRuns, curlRuns;
    const std::vector<std::string> getfileCommand = {self, "--getfile", workstation.DrivesRoot().string(),
                                                     servers.ca.Certificate().string(), url};
    const std::vector<std::string> curlCommand = {
        "curl", "--silent",      "--fail", "--http1.1", "--cacert", servers.ca.Certificate().string(),
        "-o",   theirs.string(), url};
    for (int round = 0; round < kRounds; ++round) {
      // Taking turns at going first: neither client always meets a cold server.
      if (round % 2 == 0) {
        getfileRuns.push_back(Measure(getfileCommand));
        curlRuns.push_back(Measure(curlCommand));
      } else {
        curlRuns.push_back(Measure(curlCommand));
        getfileRuns.push_back(Measure(getfileCommand));
      }
      if (fs::file_size(ours) != kFileSize || fs::file_size(theirs) != kFileSize)
        throw std::runtime_error("a download came out short");
      fs::remove(ours);
      fs::remove(theirs);
    }
    const Run getfile = Best(getfileRuns);
    const Run curl = Best(curlRuns);
    const double mib = static_cast<double>(kFileSize) / (1024.0 * 1024.0);
    std::printf("%-10s %12s %14s %16s\n", "client", "seconds", "MiB/s", "peak RSS, MiB");
    std::printf("%-10s %12.3f %14.1f %16.1f\n", "getfile", getfile.seconds, mib / getfile.seconds,
                getfile.peakRssMib);
    std::printf("%-10s %12.3f %14.1f %16.1f\n", "curl -o", curl.seconds, mib / curl.seconds, curl.peakRssMib);
    std::printf("throughput_ratio=%.3f peak_rss_mib=%.1f curl_peak_rss_mib=%.1f\n",
                curl.seconds / getfile.seconds, getfile.peakRssMib, curl.peakRssMib);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_download: %s\n", error.what());
    return 1;
  }
}
