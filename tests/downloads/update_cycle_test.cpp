#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "downloads/update_check.h"
#include "tests/downloads/update_site.h"
#include "tests/fixtures/bound_services.h"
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

// The installers: each records its start in "started.txt".
constexpr char kOldInstaller[] = "#!/bin/sh\nprintf old > started.txt\n";
constexpr char kNewInstaller[] = "#!/bin/sh\nprintf new > started.txt\n";

// A program of the old installation that is still running when the update
// script starts (the old installer ending, with its library loaded): its
// file cannot be replaced until it exits.
class RunningFile {
 public:
  RunningFile(const fs::path& file, const char* seconds) {
    fs::copy_file("/bin/sleep", file, fs::copy_options::overwrite_existing);
    std::string program = file.string();
    char* argv[] = {program.data(), const_cast<char*>(seconds), nullptr};
    if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0)
      throw std::runtime_error("spawn");
  }
  ~RunningFile() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // Reaps it once it ended by itself.
  void Reap() { ::waitpid(pid_, nullptr, WNOHANG); }

 private:
  pid_t pid_ = 0;
};

// A machine whose installer starts as the program does: each Start runs
// what the startup runs of the update, FinishUpdate and then the check. The
// update scripts run in the simulated cmd, 7-Zip is Debian's 7zz behind the
// 7zG.exe wrapper.
class UpdateCycleTest : public ::testing::Test {
 protected:
  UpdateCycleTest() {
    workstation_.InstallProductData();
    workstation_.WriteFile(kInstaller + "test-ca.pem"s, Servers().CaPem());
    workstation_.WriteFile(kInstaller + "TORV_AutoCAD_Installer.exe"s, kOldInstaller);
    workstation_.WriteFile(kInstaller + "data\\menu.txt"s, "old menu");
    workstation_.WriteConfigIni("[Update]\r\nlocal_date=14.03.2024\r\n[Download]\r\nServer=" +
                                Servers().nginx.Server() + "\r\nCaBundle=test-ca.pem\r\n");
    testing::PublishStatus("15.03.2024");
  }
  // The release of 15.03.2024: the new installer, a changed data file and a
  // library, packed by 7-Zip, with 'sevenZip' as its 7zG.exe.
  void PublishRelease(const std::string& sevenZip = fixtures::kSevenZipWrapper) {
    testing::TempFolder release;
    testing::WriteHostFile(release.Path() / "TORV_AutoCAD_Installer.exe", kNewInstaller);
    testing::WriteHostFile(release.Path() / "Qt6Core.dll", "new library");
    testing::WriteHostFile(release.Path() / "data" / "menu.txt", "new menu");
    testing::RunShell("cd " + testing::ShellQuoted(release.Path().string()) +
                      " && 7zz a -bso0 -bsp0 archive.7z TORV_AutoCAD_Installer.exe Qt6Core.dll data");
    testing::PublishRelease("2024-03-15",
                            {{"TORV_AE_install.7z", testing::ReadHostFile(release.Path() / "archive.7z")},
                             {"7z/7zG.exe", sevenZip},
                             {"7z/7z.dll", "7-Zip's library"}});
  }
  UpdateCheckResult Start() {
    settings::IniFile config(services_.files, kInstaller + "config.ini"s);
    const UpdateServices services{
        services_.files,    services_.shell, services_.clock,
        services_.locale,   user_,           services_.network,
        services_.verifier, kInstaller,      testing::ReadHostFile(testing::kTestPublicKey)};
    FinishUpdate(services, config);
    auto settingsIni = std::make_unique<settings::IniFile>(services_.files, kInstaller + "config.ini"s);
    platform::Date localDate, remoteDate;
    return RunUpdateCheck(services, {localDate, remoteDate, settingsIni, download_},
                          [](const std::string&) {});
  }
  std::string Read(const std::string& name) { return workstation_.ReadFile(kInstaller + name); }
  bool Exists(const std::string& name) { return workstation_.Exists(kInstaller + name); }
  // Waits for the scripts to start an installer, and says which one.
  std::string Restarted(std::chrono::seconds limit = std::chrono::seconds(30)) {
    const bool started =
        Eventually([&] { return Exists("started.txt") && !Read("started.txt").empty(); }, limit);
    if (!started) return "none";
    const std::string installer = Read("started.txt");
    fs::remove(workstation_.Native(kInstaller + "started.txt"s));
    return installer;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& box : user_.messages) texts.push_back(box.text);
    user_.messages.clear();
    return texts;
  }

  fixtures::Workstation workstation_;
  fixtures::ScriptedUser user_;
  fixtures::BoundServices machine_{workstation_.Simulation(), user_};
  platform::Services& services_ = machine_.Services();
  DownloadState download_;
};

TEST_F(UpdateCycleTest, ScriptWaitsForTheEndingInstallerReplacesItAndTheNextStartFinishes) {
  PublishRelease();
  RunningFile library(workstation_.Native(kInstaller + "Qt6Core.dll"s), "2");
  const auto start = std::chrono::steady_clock::now();

  ASSERT_TRUE(Start().terminateRequested);

  EXPECT_EQ(Restarted(), "new");
  library.Reap();
  // The library could be replaced only after it was no longer running.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), kNewInstaller);
  EXPECT_EQ(Read("Qt6Core.dll"), "new library");
  EXPECT_EQ(Read("data\\menu.txt"), "new menu");
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe.old"), kOldInstaller);
  EXPECT_FALSE(Exists("TORV_AE_install.7z"));
  EXPECT_TRUE(Exists("update-installed.txt"));
  EXPECT_TRUE(Eventually([&] { return !Exists("cmdupdate.cmd"); }));
  EXPECT_TRUE(Texts().empty());

  // The new installer's start: the update's date is the installed data's.
  EXPECT_FALSE(Start().terminateRequested);

  EXPECT_TRUE(Texts().empty());
  const std::string config = Read("config.ini");
  EXPECT_NE(config.find("[Update]\r\nlocal_date=15.03.2024\r\nattempted_date=\r\nattempts=\r\n"),
            std::string::npos)
      << config;
  for (const char* leftover : {"TORV_AutoCAD_Installer.exe.old", "update.new", "update-installed.txt",
                               "update-manifest.txt", "TORV_AE_install.7z"})
    EXPECT_FALSE(Exists(leftover)) << leftover;
}

TEST_F(UpdateCycleTest, SevenZipFailureLeavesTheOldProgramTriesOnceMoreThenStartsWithAMessage) {
  // 7-Zip that stops with a fatal error, as on a full disk.
  PublishRelease("#!/bin/sh\nexit 2\n");

  ASSERT_TRUE(Start().terminateRequested);

  EXPECT_EQ(Restarted(), "old");
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), kOldInstaller);
  EXPECT_EQ(Read("data\\menu.txt"), "old menu");
  EXPECT_TRUE(Exists("TORV_AE_install.7z"));
  EXPECT_NE(Read("config.ini").find("local_date=14.03.2024\r\n"), std::string::npos);

  // The old program, started again, tries once more.
  ASSERT_TRUE(Start().terminateRequested);
  EXPECT_EQ(Restarted(), "old");
  EXPECT_TRUE(Texts().empty());

  // After that it starts normally and says why.
  EXPECT_FALSE(Start().terminateRequested);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{
                "Обновление не установлено: обновление от 15.03.2024 не удалось установить за две попытки, "
                "программа работает в прежней версии.\r\n"
                "Архив обновления: C:\\ТОРВ AutoCAD Installer\\TORV_AE_install.7z"});
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), kOldInstaller);
  EXPECT_FALSE(Exists("update-manifest.txt"));
  EXPECT_EQ(Restarted(std::chrono::seconds(1)), "none");
}

TEST_F(UpdateCycleTest, ScriptThatGaveUpWaitingPutsTheOldProgramBackAndTheNextStartSaysSo) {
  PublishRelease();
  // A file that stays held for good: every try to move the update in fails.
  workstation_.WriteFile(kInstaller + "data\\menu.txt"s, "held menu");
  fs::permissions(workstation_.Native(kInstaller + "data\\menu.txt"s),
                  fs::perms::owner_read | fs::perms::group_read);

  ASSERT_TRUE(Start().terminateRequested);

  // The script waits about a minute, then ends without starting anything.
  ASSERT_TRUE(Eventually([&] { return Exists("update-timeout.txt"); }, std::chrono::seconds(90)));
  EXPECT_TRUE(Eventually([&] { return Read("TORV_AutoCAD_Installer.exe") == kOldInstaller; }));
  EXPECT_FALSE(Exists("TORV_AutoCAD_Installer.exe.old"));
  EXPECT_TRUE(Exists("TORV_AE_install.7z"));
  EXPECT_EQ(Restarted(std::chrono::seconds(1)), "none");

  // The next start says so, cleans up, and tries once more.
  fs::permissions(workstation_.Native(kInstaller + "data\\menu.txt"s), fs::perms::owner_write,
                  fs::perm_options::add);
  ASSERT_TRUE(Start().terminateRequested);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"Обновление не установлено: программа не завершилась в течение минуты "
                                     "после запуска обновления, и замена файлов прервана."});
  EXPECT_FALSE(Exists("update-timeout.txt"));
  EXPECT_EQ(Restarted(), "new");
  EXPECT_EQ(Read("data\\menu.txt"), "new menu");
}

}  // namespace
}  // namespace torv::downloads
