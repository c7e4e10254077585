// The installation of all 18 product groups, 5 000 of the maker's rows each,
// into a catalog that holds 20 000 rows of other makers, through the
// product's own installation command on the Access stand-in; against the
// sqlite3 shell replaying the statements that the SQLite3 driver ran for it
// (traced once), in the same transactions, on fresh copies of the same
// files. Both sides count only their database steps, in processor time:
// the installation leaves out its file steps, the shell its start, its
// dot-commands and a first pass that warms its process. They take turns,
// and each gets the best of five runs. The last line holds the figures as
// name=value pairs.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/measure.h"
#include "bench/no_progress.h"
#include "bench/sqlite_replay.h"
#include "bench/timed_file_system.h"
#include "catalog/database_operations.h"
#include "catalog/installation.h"
#include "catalog/product_group_table.h"
#include "platform/access_stand_in/database_for_driver.h"
#include "platform/counting_dialogs.h"
#include "platform/posix/simulation.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/shown_choices.h"
#include "tests/fixtures/workstation.h"

namespace {

using namespace torv;
namespace fs = std::filesystem;
using fixtures::Workstation;

constexpr std::size_t kMakerRowsPerGroup = 5000;
constexpr std::size_t kOtherRows = 20000;
constexpr int kRounds = 5;
const std::string kMaker(catalog::kMakerName);
const std::string kSupport =
    "C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0\\rus\\Support\\";
const std::string kLibs = "C:\\Users\\Public\\Documents\\Autodesk\\Acade 2018\\Libs\\iec2\\";
const std::string kSuccess = "Установка базы успешно завершена";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// AutoCAD Electrical 2018 in Russian whose catalog holds other makers' rows
// in all 18 group tables, and the maker's payload with its rows for each
// group. The files an installation writes are kept to be put back before
// each run.
class Machine {
 public:
  explicit Machine(const fs::path& root) : workstation_(root / "machine"), pristine_(root / "pristine") {
    const std::vector<std::string>& groups = fixtures::MakerGroupTables();
    workstation_.InstallProductData();
    workstation_.AddAcadVersion("2018", "R22.0", {"rus"});
    workstation_.AddLibraries("2018");
    catalogPath_ = workstation_.AddCatalogDatabases("2018", "ru-RU");
    std::vector<fixtures::CatalogRow> others;
    for (const char* maker : {"SIEMENS", "ABB", "SCHNEIDER", "WAGO"}) {
      const auto rows = fixtures::SpreadRows(groups, maker, kOtherRows / 4);
      others.insert(others.end(), rows.begin(), rows.end());
    }
    workstation_.WriteGroupTables(catalogPath_, groups, others);
    workstation_.AddMakerPayload(fixtures::SpreadRows(groups, kMaker, kMakerRowsPerGroup * groups.size()));
    written_ = {catalogPath_, catalog::FootprintPathOf(catalogPath_),
                workstation_.AddMenuFile("2018", "R22.0", "rus")};
    fs::create_directories(pristine_);
    for (std::size_t i = 0; i < written_.size(); ++i)
      fs::copy_file(workstation_.Native(written_[i]), pristine_ / std::to_string(i));
  }

  platform::posix::SimulationOptions Simulation() const { return workstation_.Simulation(); }
  const std::string& CatalogPath() const { return catalogPath_; }
  fs::path CatalogFile() const { return workstation_.Native(catalogPath_); }

  void Restore() const {
    for (std::size_t i = 0; i < written_.size(); ++i)
      fs::copy_file(pristine_ / std::to_string(i), workstation_.Native(written_[i]),
                    fs::copy_options::overwrite_existing);
  }
  // The same for the sqlite3 shell, after a replay, which leaves no database
  // of its open.
  std::string ShellRestore() const {
    std::string commands;
    for (std::size_t i = 0; i < written_.size(); ++i)
      commands += ".shell cp \"" + (pristine_ / std::to_string(i)).string() + "\" \"" +
                  workstation_.Native(written_[i]).string() + "\"\n";
    return commands;
  }

 private:
  fixtures::Workstation workstation_;
  fs::path pristine_;
  std::string catalogPath_;
  std::vector<std::string> written_;
};

// Processor time of one installation.
struct InstallTimes {
  double database = 0;  // from opening the catalog to the last commit, without:
  double files = 0;     // the file steps (images, library, menu, panel files)
};

// One installation of every group on fresh files.
InstallTimes InstallSeconds(const Machine& machine, const platform::Services& services) {
  machine.Restore();
  bench::TimedFileSystem files(services.files);
  fixtures::ScriptedUser user;
  platform::CountingDialogs dialogs(user);
  // Every group chosen, no template shown, no 3D models.
  fixtures::ShownChoices choices;
  std::vector<std::string> groups;
  for (const auto& group : catalog::ProductGroupTable()) groups.push_back(group.code);
  bench::NoProgress progress;
  std::string menuFilePath;
  std::vector<std::string> codes;
  const std::string images = kSupport + "Images\\";
  const std::string profile(Workstation::kUserProfile);
  const std::string version = "2018", release = "R22.0";

  const double start = bench::CpuSeconds();
  catalog::ConnectionSets sets(catalog::DatabaseDriver{"SQLite3", services.databases});
  sets.catalog.Connect(machine.CatalogPath());
  catalog::InstallCatalog({sets,
                           files,
                           dialogs,
                           choices,
                           progress,
                           {.catalogPath = machine.CatalogPath(),
                            .chosenGroupCodes = groups,
                            .menuFilePath = menuFilePath,
                            .selectedGroupCodes = codes,
                            .supportDir = kSupport,
                            .imagesDir = images,
                            .libsDir = kLibs,
                            .userProfileDir = profile,
                            .acadVersion = version,
                            .acadRelease = release},
                           []() -> bool { throw std::logic_error("the catalog is not connected"); },
                           [] {}});
  const InstallTimes times{bench::CpuSeconds() - start - files.CpuSeconds(), files.CpuSeconds()};

  for (const auto& message : user.messages)
    if (message.text != kSuccess) throw std::runtime_error("the installation said: " + message.text);
  if (user.messages.size() != 1) throw std::runtime_error("the installation did not end with its message");
  return times;
}

// The maker's rows and all rows over the group tables, as the shell counts
// them: "maker|all".
std::string CountRows(const fs::path& catalogFile, const fs::path& output) {
  std::string maker, all;
  for (const auto& group : catalog::ProductGroupTable()) {
    const std::string table = "\"" + group.code + "\"";
    maker += (maker.empty() ? "" : "+") +
             ("(SELECT count(*) FROM " + table + " WHERE MANUFACTURER='" + kMaker + "')");
    all += (all.empty() ? "" : "+") + ("(SELECT count(*) FROM " + table + ")");
  }
  std::string counted =
      bench::RunChild({"sqlite3", catalogFile.string(), "SELECT (" + maker + ") || '|' || (" + all + ")"},
                      {{}, output.string()})
          .output;
  counted.erase(counted.find_last_not_of('\n') + 1);
  return counted;
}

}  // namespace

int main() {
  try {
    // Files, copies and the trace: well under 200 MB.
    const bench::BenchFolder folder("bench-install", 200u << 20);
    std::printf("files in %s (%s)\n", folder.Path().c_str(),
                folder.OnTmpfs() ? "tmpfs" : "not tmpfs: /dev/shm is short of space");
    const Machine machine(folder.Path());
    const std::size_t groups = fixtures::MakerGroupTables().size();
    const std::string expected = std::to_string(groups * kMakerRowsPerGroup) + "|" +
                                 std::to_string(groups * kMakerRowsPerGroup + kOtherRows);
    fixtures::ScriptedUser nobody;
    fixtures::BoundServices bound(machine.Simulation(), nobody);
    const platform::Services& services = bound.Services();

    // The statements the driver runs for one installation, traced once.
    const fs::path trace = folder.Path() / "driver-trace.sql";
    ::setenv("TORV_SQLITE_TRACE", trace.c_str(), 1);
    InstallSeconds(machine, services);
    ::unsetenv("TORV_SQLITE_TRACE");
    const fs::path script = folder.Path() / "replay.sql";
    const fs::path output = folder.Path() / "replay.out";
    // A first pass warms the shell's process as the traced run warmed the
    // installation's; only the second is timed.
    const std::string replay =
        bench::ReplayScript(ReadAll(trace), platform::access_stand_in::TextFoldingExtension(), kMaker);
    WriteAll(script, ".bail on\n" + replay + machine.ShellRestore() + ".timer on\n" + replay);
    const auto replaySeconds = [&] {
      machine.Restore();
      return bench::StatementSeconds(
          bench::RunChild({"sqlite3", "-batch", ":memory:"}, {script.string(), output.string()}).output);
    };
    const auto check = [&](const char* side) {
      const std::string counted = CountRows(machine.CatalogFile(), output);
      if (counted != expected)
        throw std::runtime_error(std::string(side) + " left " + counted + " rows (maker|all), not " +
                                 expected);
    };

    double install = 0, sqlite3 = 0;
    for (int round = 0; round < kRounds; ++round) {
      InstallTimes ours;
      double theirs = 0;
      // Taking turns at going first.
      if (round % 2 == 0) {
        ours = InstallSeconds(machine, services);
        check("the installation");
        theirs = replaySeconds();
        check("the sqlite3 replay");
      } else {
        theirs = replaySeconds();
        check("the sqlite3 replay");
        ours = InstallSeconds(machine, services);
        check("the installation");
      }
      std::printf("run %d: installation %.3f s (its file steps, left out: %.3f s), sqlite3 %.3f s\n",
                  round + 1, ours.database, ours.files, theirs);
      install = round == 0 ? ours.database : std::min(install, ours.database);
      sqlite3 = round == 0 ? theirs : std::min(sqlite3, theirs);
    }
    std::printf("%zu groups of %zu maker rows over %zu rows of other makers; best of %d, processor time\n",
                groups, kMakerRowsPerGroup, kOtherRows, kRounds);
    std::printf("install_s=%.3f sqlite3_s=%.3f ratio=%.3f\n", install, sqlite3, install / sqlite3);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_install: %s\n", error.what());
    return 1;
  }
}
