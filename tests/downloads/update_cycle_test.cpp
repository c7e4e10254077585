#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "downloads/update_check.h"
#include "platform/posix/simulation.h"
#include "tests/downloads/update_site.h"
#include "tests/fixtures/eventually.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/seven_zip.h"
#include "tests/fixtures/workstation.h"

extern char** environ;

namespace torv::downloads {
namespace {

using fixtures::Eventually;
using namespace std::string_literals;
namespace fs = std::filesystem;
using testing::Servers;

constexpr char kInstaller[] = "C:\\ТОРВ AutoCAD Installer\\";

// The new installer: records that it was started, and where.
constexpr char kNewInstaller[] = "#!/bin/sh\npwd > started.txt\n";

// The old installer, still ending when the update script starts: a running
// program whose executable cannot be deleted until it exits.
class EndingInstaller {
 public:
  EndingInstaller(const fs::path& executable, const char* seconds) {
    fs::copy_file("/bin/sleep", executable, fs::copy_options::overwrite_existing);
    std::string program = executable.string();
    char* argv[] = {program.data(), const_cast<char*>(seconds), nullptr};
    if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0)
      throw std::runtime_error("spawn");
  }
  ~EndingInstaller() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // Reaps it once it ended by itself.
  void Reap() { ::waitpid(pid_, nullptr, WNOHANG); }

 private:
  pid_t pid_ = 0;
};

TEST(UpdateCycle, ScriptsReplaceTheRunningInstallerAndStartTheNewOne) {
  fixtures::Workstation workstation;
  workstation.InstallProductData();
  workstation.WriteFile(kInstaller + "test-ca.pem"s, Servers().CaPem());
  workstation.WriteConfigIni("[Update]\r\nlocal_date=14.03.2024\r\n[Download]\r\nServer=" +
                             Servers().nginx.Server() + "\r\nCaBundle=test-ca.pem\r\n");
  workstation.WriteFile(kInstaller + "data\\menu.txt"s, "old menu");

  // The release: the new installer and a changed data file, packed by 7-Zip.
  testing::TempFolder release;
  testing::WriteHostFile(release.Path() / "TORV_AutoCAD_Installer.exe", kNewInstaller);
  testing::WriteHostFile(release.Path() / "data" / "menu.txt", "new menu");
  testing::RunShell("cd " + testing::ShellQuoted(release.Path().string()) +
                    " && 7zz a -bso0 -bsp0 ../release.7z TORV_AutoCAD_Installer.exe data");
  testing::PublishStatus("15.03.2024");
  testing::PublishRelease("2024-03-15", {{"TORV_AE_install.7z",
                                          testing::ReadHostFile(release.Path().parent_path() / "release.7z")},
                                         {"7z/7zG.exe", fixtures::kSevenZipWrapper},
                                         {"7z/7z.dll", "7-Zip's library"}});
  fs::remove(release.Path().parent_path() / "release.7z");

  auto machine = platform::posix::CreateSimulatedServices(workstation.Simulation());
  const platform::Services services = machine->Bind();
  auto network = platform::CreateNetwork();
  auto verifier = platform::CreateSignatureVerifier();
  fixtures::ScriptedUser user;
  platform::Date localDate, remoteDate;
  auto settingsIni = std::make_unique<settings::IniFile>(*services.files, kInstaller + "config.ini"s);
  DownloadState download;
  EndingInstaller old(workstation.Native(kInstaller + "TORV_AutoCAD_Installer.exe"s), "2");
  const auto start = std::chrono::steady_clock::now();

  const auto result =
      RunUpdateCheck({*services.files, *services.shell, *services.clock, *services.locale, user, *network,
                      *verifier, kInstaller, testing::ReadHostFile(testing::kTestPublicKey)},
                     {localDate, remoteDate, settingsIni, download}, [](const std::string&) {});

  ASSERT_TRUE(result.terminateRequested);
  EXPECT_TRUE(user.messages.empty());
  const fs::path started = workstation.Native(kInstaller + "started.txt"s);
  ASSERT_TRUE(Eventually(
      [&] {
        old.Reap();
        return fs::exists(started);
      },
      std::chrono::seconds(30)));
  // The script could delete the old executable only after it ended.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(testing::ReadHostFile(started), workstation.Native(kInstaller).string() + "\n");
  EXPECT_EQ(workstation.ReadFile(kInstaller + "TORV_AutoCAD_Installer.exe"s), kNewInstaller);
  EXPECT_EQ(workstation.ReadFile(kInstaller + "data\\menu.txt"s), "new menu");
  EXPECT_TRUE(Eventually([&] { return !workstation.Exists(kInstaller + "cmdupdate.cmd"s); },
                         std::chrono::seconds(5)));
  EXPECT_FALSE(workstation.Exists(kInstaller + "TORV_AE_install.7z"s));
  EXPECT_TRUE(workstation.Exists(kInstaller + "cmdrun.cmd"s));
  EXPECT_NE(workstation.ReadFile(kInstaller + "config.ini"s).find("local_date=" + testing::TodayText()),
            std::string::npos);
}

// A machine whose installer starts as the program would: each Start is the
// update check of one start of the installer.
class UpdateCycleTest : public ::testing::Test {
 protected:
  UpdateCycleTest() {
    workstation_.InstallProductData();
    workstation_.WriteFile(kInstaller + "test-ca.pem"s, Servers().CaPem());
    workstation_.WriteConfigIni("[Update]\r\nlocal_date=14.03.2024\r\n[Download]\r\nServer=" +
                                Servers().nginx.Server() + "\r\nCaBundle=test-ca.pem\r\n");
  }
  UpdateCheckResult Start() {
    auto settingsIni = std::make_unique<settings::IniFile>(*services_.files, kInstaller + "config.ini"s);
    platform::Date localDate, remoteDate;
    return RunUpdateCheck(services(), {localDate, remoteDate, settingsIni, download_},
                          [](const std::string&) {});
  }
  UpdateServices services() {
    return {*services_.files,
            *services_.shell,
            *services_.clock,
            *services_.locale,
            user_,
            *network_,
            *verifier_,
            kInstaller,
            testing::ReadHostFile(testing::kTestPublicKey)};
  }
  std::string Read(const std::string& name) { return workstation_.ReadFile(kInstaller + name); }
  bool Exists(const std::string& name) { return workstation_.Exists(kInstaller + name); }
  // Waits for the scripts to start the installer, which writes its name
  // into "started.txt".
  bool Restarted(const std::string& name) {
    return Eventually([&] { return Exists("started.txt") && Read("started.txt") == name; },
                      std::chrono::seconds(20));
  }

  fixtures::Workstation workstation_;
  std::unique_ptr<platform::SystemServices> machine_ =
      platform::posix::CreateSimulatedServices(workstation_.Simulation());
  platform::Services services_ = machine_->Bind();
  std::unique_ptr<platform::Network> network_ = platform::CreateNetwork();
  std::unique_ptr<platform::SignatureVerifier> verifier_ = platform::CreateSignatureVerifier();
  fixtures::ScriptedUser user_;
  DownloadState download_;
};

TEST_F(UpdateCycleTest, SevenZipFailureLeavesTheOldProgramRunnable) {
  const std::string oldInstaller = "#!/bin/sh\nprintf old > started.txt\n";
  workstation_.WriteFile(kInstaller + "TORV_AutoCAD_Installer.exe"s, oldInstaller);
  testing::PublishStatus("15.03.2024");
  // 7-Zip that stops with a fatal error, as on a full disk.
  testing::PublishRelease("2024-03-15", {{"TORV_AE_install.7z", "archive"},
                                         {"7z/7zG.exe", "#!/bin/sh\nexit 2\n"},
                                         {"7z/7z.dll", "7-Zip's library"}});

  ASSERT_TRUE(Start().terminateRequested);

  ASSERT_TRUE(Restarted("old"));
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), oldInstaller);
  EXPECT_EQ(Read("TORV_AE_install.7z"), "archive");
  EXPECT_TRUE(user_.messages.empty());
}

}  // namespace
}  // namespace torv::downloads
