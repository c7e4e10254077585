// The self-update as a user lives it: each start is a new core on the demo
// machine, the update scripts run in the simulated cmd, 7-Zip is Debian's
// 7zz behind the 7zG.exe wrapper, the release comes signed from nginx.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>

#include "installer/installer.h"
#include "tests/downloads/update_site.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/demo_machine_paths.h"
#include "tests/fixtures/eventually.h"
#include "tests/fixtures/folder_snapshot.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/seven_zip.h"
#include "tests/fixtures/workstation.h"
#include "tests/installer/fake_view.h"

extern char** environ;

namespace torv::installer {
namespace {

using fixtures::Eventually;
using fixtures::demo_paths::kInstaller;
using namespace std::string_literals;
namespace fs = std::filesystem;
namespace testing = downloads::testing;
using testing::Servers;
using Lines = std::vector<std::string>;

// The installers: each records its start in "started.txt".
constexpr char kOldInstaller[] = "#!/bin/sh\nprintf old > started.txt\n";
constexpr char kNewInstaller[] = "#!/bin/sh\nprintf new > started.txt\n";
constexpr char kConnected[] = "Подключение базы выполнено успешно";
// Where the update script keeps the files it replaces (%TEMP% of the demo
// machine's user).
const std::string kKept = "C:\\Users\\Инженер\\AppData\\Local\\Temp\\TORV_AutoCAD_Installer.update-old";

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

// What one start of the program showed and asked for.
struct StartResult {
  Lines texts;
  bool terminateRequested = false;
  bool updateUnderWay = false;
};

class UpdateCycleTest : public ::testing::Test {
 protected:
  UpdateCycleTest() {
    machine_.BuildDemoMachine();
    machine_.WriteFile(kInstaller + "test-ca.pem", Servers().CaPem());
    machine_.WriteFile(kInstaller + "keys\\update.pem", testing::ReadHostFile(testing::kTestPublicKey));
    machine_.WriteFile(kInstaller + "TORV_AutoCAD_Installer.exe", kOldInstaller);
    machine_.WriteFile(kInstaller + "Qt6Core.dll", "old library");
    machine_.WriteConfigIni(
        "[Update]\r\nlocal_date=14.03.2024\r\nPublicKey=keys\\update.pem\r\n[Download]\r\nServer=" +
        Servers().nginx.Server() + "\r\nCaBundle=test-ca.pem\r\n");
    testing::PublishStatus("15.03.2024");
  }
  // A release dated 'isoDate': the new installer and a library, packed by
  // 7-Zip, with 'sevenZip' as its 7zG.exe.
  void PublishRelease(const std::string& isoDate = "2024-03-15",
                      const std::string& sevenZip = fixtures::kSevenZipWrapper) {
    testing::TempFolder release;
    testing::WriteHostFile(release.Path() / "TORV_AutoCAD_Installer.exe", kNewInstaller);
    testing::WriteHostFile(release.Path() / "Qt6Core.dll", "new library");
    fs::create_directory(release.Path() / "7z");
    testing::WriteHostFile(release.Path() / "7z" / "7z.dll", "new 7-Zip library");
    testing::RunShell("cd " + testing::ShellQuoted(release.Path().string()) +
                      " && 7zz a -bso0 -bsp0 archive.7z TORV_AutoCAD_Installer.exe Qt6Core.dll 7z");
    testing::PublishRelease(isoDate,
                            {{"TORV_AE_install.7z", testing::ReadHostFile(release.Path() / "archive.7z")},
                             {"7z/7zG.exe", sevenZip},
                             {"7z/7z.dll", "7-Zip's library"}});
  }
  // A start of the program: a new core, as a new process has.
  StartResult Start() {
    fixtures::ScriptedUser user;
    fixtures::BoundServices bound(machine_.Simulation(), user);
    FakeView view;
    Installer core(bound.Services(), view.Roles());
    core.Start();
    StartResult result{{}, core.TerminateRequested(), core.UpdateUnderWay()};
    for (const auto& box : user.messages) result.texts.push_back(box.text);
    return result;
  }
  std::string Read(const std::string& name) { return machine_.ReadFile(kInstaller + name); }
  bool Exists(const std::string& name) { return machine_.Exists(kInstaller + name); }
  // Waits for the scripts to start an installer, and says which one.
  std::string Restarted(std::chrono::seconds limit = std::chrono::seconds(30)) {
    const bool started =
        Eventually([&] { return Exists("started.txt") && !Read("started.txt").empty(); }, limit);
    if (!started) return "none";
    const std::string installer = Read("started.txt");
    fs::remove(machine_.Native(kInstaller + "started.txt"));
    return installer;
  }

  // Every file below the installer's folder, by its path there.
  fixtures::FolderSnapshot Snapshot() {
    return fixtures::SnapshotOf(machine_.Native(kInstaller),
                                [](const fs::path& file) { return testing::ReadHostFile(file); });
  }

  fixtures::Workstation machine_;
};

TEST_F(UpdateCycleTest, TheNextStartFinishesTheUpdateAndNoOlderReleaseIsTakenAfterIt) {
  PublishRelease();
  // Holds the script in its waiting while a second start comes.
  RunningFile library(machine_.Native(kInstaller + "Qt6Core.dll"), "2");
  const auto start = std::chrono::steady_clock::now();

  const StartResult updating = Start();
  EXPECT_TRUE(updating.terminateRequested);
  EXPECT_EQ(updating.texts, Lines{});  // no success box while an update is pending

  // A start while the script waits for the library touches nothing.
  const std::string config = Read("config.ini");
  const StartResult meanwhile = Start();
  EXPECT_TRUE(meanwhile.updateUnderWay);
  EXPECT_TRUE(meanwhile.terminateRequested);
  EXPECT_EQ(meanwhile.texts, Lines{"Идёт установка обновления программы. Дождитесь её окончания и запустите "
                                   "программу снова."});
  EXPECT_EQ(Read("config.ini"), config);
  EXPECT_TRUE(Exists("update-manifest.txt"));
  EXPECT_TRUE(Exists("cmdrun.cmd"));

  EXPECT_EQ(Restarted(), "new");
  library.Reap();
  // The library could be replaced only after it was no longer running.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), kNewInstaller);
  EXPECT_EQ(Read("Qt6Core.dll"), "new library");
  EXPECT_TRUE(Eventually([&] { return !Exists("cmdupdate.cmd"); }));

  // The new installer's start finishes it: the update's date is the data's.
  const StartResult finishing = Start();
  EXPECT_FALSE(finishing.terminateRequested);
  EXPECT_EQ(finishing.texts, Lines{kConnected});
  EXPECT_NE(Read("config.ini").find("[Update]\r\nlocal_date=15.03.2024\r\n"), std::string::npos)
      << Read("config.ini");
  for (const char* leftover : {"TORV_AutoCAD_Installer.exe.old", "update.new", "update-installed.txt",
                               "update-manifest.txt", "TORV_AE_install.7z", "cmdrun.cmd"})
    EXPECT_FALSE(Exists(leftover)) << leftover;
  EXPECT_EQ(Restarted(std::chrono::seconds(1)), "none");

  // The start after that is a normal one.
  const StartResult normal = Start();
  EXPECT_FALSE(normal.terminateRequested);
  EXPECT_EQ(normal.texts, Lines{kConnected});

  // An older signed release announced later is not installed.
  PublishRelease("2024-02-14");
  testing::PublishStatus("14.02.2024");
  const StartResult older = Start();
  EXPECT_FALSE(older.terminateRequested);
  EXPECT_EQ(older.texts, Lines{kConnected});
  EXPECT_FALSE(Exists("cmdupdate.cmd"));
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), kNewInstaller);
  EXPECT_NE(Read("config.ini").find("local_date=15.03.2024\r\n"), std::string::npos);
}

TEST_F(UpdateCycleTest, SevenZipFailureLeavesTheOldProgramTriesOnceMoreThenStartsWithAMessage) {
  // 7-Zip that stops with a fatal error, as on a full disk.
  PublishRelease("2024-03-15", "#!/bin/sh\nexit 2\n");

  EXPECT_TRUE(Start().terminateRequested);
  EXPECT_EQ(Restarted(), "old");
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), kOldInstaller);
  EXPECT_EQ(Read("Qt6Core.dll"), "old library");
  EXPECT_TRUE(Exists("TORV_AE_install.7z"));
  EXPECT_NE(Read("config.ini").find("local_date=14.03.2024\r\n"), std::string::npos);

  // The old program, started again, tries once more.
  const StartResult second = Start();
  EXPECT_TRUE(second.terminateRequested);
  EXPECT_EQ(second.texts, Lines{});
  EXPECT_EQ(Restarted(), "old");

  // After that it starts in the old version and says why; the update is
  // still pending, so the connection is not reported.
  const StartResult third = Start();
  EXPECT_FALSE(third.terminateRequested);
  EXPECT_EQ(third.texts,
            Lines{"Обновление не установлено: обновление от 15.03.2024 не удалось установить за две попытки, "
                  "программа работает в прежней версии.\r\n"
                  "Архив обновления: " +
                  kInstaller + "TORV_AE_install.7z"});
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), kOldInstaller);
  EXPECT_FALSE(Exists("update-manifest.txt"));
  EXPECT_EQ(Restarted(std::chrono::seconds(1)), "none");
}

TEST_F(UpdateCycleTest, ScriptThatGaveUpWaitingPutsTheOldProgramBackAndTheNextStartSaysSo) {
  PublishRelease();
  // A file that stays held for good: every try to move the update in fails.
  fs::permissions(machine_.Native(kInstaller + "Qt6Core.dll"), fs::perms::owner_read | fs::perms::group_read);

  EXPECT_TRUE(Start().terminateRequested);

  // The script waits about a minute, then ends without starting anything.
  ASSERT_TRUE(Eventually([&] { return Exists("update-timeout.txt"); }, std::chrono::seconds(90)));
  EXPECT_TRUE(Eventually([&] { return Read("TORV_AutoCAD_Installer.exe") == kOldInstaller; }));
  EXPECT_FALSE(Exists("TORV_AutoCAD_Installer.exe.old"));
  EXPECT_TRUE(Exists("TORV_AE_install.7z"));
  EXPECT_EQ(Restarted(std::chrono::seconds(1)), "none");

  // The next start says so, cleans up, and tries once more.
  fs::permissions(machine_.Native(kInstaller + "Qt6Core.dll"), fs::perms::owner_write, fs::perm_options::add);
  const StartResult next = Start();
  EXPECT_TRUE(next.terminateRequested);
  EXPECT_EQ(next.texts, Lines{"Обновление не установлено: программа не завершилась в течение минуты "
                              "после запуска обновления, и замена файлов прервана. Прежние файлы "
                              "программы возвращены на место."});
  EXPECT_FALSE(Exists("update-timeout.txt"));
  EXPECT_EQ(Restarted(), "new");
  EXPECT_EQ(Read("Qt6Core.dll"), "new library");
}

// The last file in copy order stays unwritable for good: the files the
// script replaced before it must not stay new. Read-only, it is put back
// over; held by a running program, putting back fails too.
class UpdateScriptCopyFailureTest : public UpdateCycleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UpdateScriptCopyFailureTest, EveryReplacedFileIsPutBackAndTheNextStartSaysWhatHappened) {
  const bool held = GetParam();
  // 7-Zip waits until the test has made the library unwritable.
  PublishRelease("2024-03-15", "#!/bin/sh\nwhile [ ! -e ../go ]; do sleep 0.1; done\nrm ../go\n"s +
                                   (fixtures::kSevenZipWrapper + std::strlen("#!/bin/sh\n")));
  ASSERT_TRUE(Start().terminateRequested);
  const fs::path library = machine_.Native(kInstaller + "7z\\7z.dll");
  std::optional<RunningFile> running;
  if (held) {
    running.emplace(library, "600");
  } else {
    fs::permissions(library, fs::perms::owner_read | fs::perms::group_read);
  }
  const auto before = Snapshot();
  machine_.WriteFile(kInstaller + "go", "");

  const std::string marker = held ? "update-restore-failed.txt" : "update-timeout.txt";
  ASSERT_TRUE(Eventually([&] { return Exists(marker); }, std::chrono::seconds(90)));
  EXPECT_EQ(Restarted(std::chrono::seconds(1)), "none");
  const auto after = Snapshot();
  ASSERT_NO_FATAL_FAILURE(fixtures::ExpectFilesKept(before, after, "update-manifest.txt"));  // the marker now

  testing::PublishStatus("14.03.2024");
  const std::string restoreFailed =
      "Обновление не установлено: замена файлов прервана, и прежние файлы программы не удалось вернуть на "
      "место.\r\nВерните вручную файлы из папки\r\n" +
      kKept + "\\\r\nв папку программы\r\n" + kInstaller + "\r\nи удалите файл\r\n" + kInstaller +
      "update-restore-failed.txt\r\nПока он есть, обновления не устанавливаются.";
  const StartResult next = Start();
  EXPECT_FALSE(next.terminateRequested);
  EXPECT_EQ(next.texts, (Lines{held ? restoreFailed
                                    : "Обновление не установлено: программа не завершилась в течение минуты "
                                      "после запуска обновления, и замена файлов прервана. Прежние файлы "
                                      "программы возвращены на место.",
                               kConnected}));
  EXPECT_EQ(machine_.Exists(kKept), held);
  if (!held) return;
  // Until the user has put the files back, no update is installed; it is
  // still due, so the connection is not reported.
  testing::PublishStatus("15.03.2024");
  const StartResult later = Start();
  EXPECT_FALSE(later.terminateRequested);
  EXPECT_EQ(later.texts, Lines{restoreFailed});
  EXPECT_TRUE(Exists("update-restore-failed.txt"));
}

INSTANTIATE_TEST_SUITE_P(ReadOnlyOrHeld, UpdateScriptCopyFailureTest, ::testing::Bool());

// A script cut off for good (the machine switched off) keeps no start away
// for ever: after 30 minutes it is taken as ended.
TEST_F(UpdateCycleTest, AnUpdateScriptLeftLongAgoIsNoUpdateUnderWay) {
  testing::PublishStatus("14.03.2024");
  machine_.WriteFile(kInstaller + "cmdupdate.cmd", "rem cut off\r\n");
  const fs::path script = machine_.Native(kInstaller + "cmdupdate.cmd");
  fs::last_write_time(script, fs::file_time_type::clock::now() - std::chrono::minutes(31));

  const StartResult result = Start();

  EXPECT_FALSE(result.updateUnderWay);
  EXPECT_EQ(result.texts, Lines{kConnected});
  EXPECT_FALSE(Exists("cmdupdate.cmd"));
}

// What a broken transfer or a broken server leaves is no answer: the start
// says so and goes on to discovery.
TEST_F(UpdateCycleTest, AStatusFileThatIsNoTextIsNoAnswerAndTheStartGoesOn) {
  const std::string utf16 = "\xFF\xFE[\0U\0p\0d\0a\0t\0e\0]\0";
  for (const std::string& status : {"[Update]\r\ndate_global=15.03.2024\0\r\n"s, utf16.substr(0, 9)}) {
    Servers().Publish("/ftp/autocad/status_up.ini", status);

    const StartResult result = Start();

    EXPECT_FALSE(result.terminateRequested);
    EXPECT_EQ(result.texts, (Lines{"Проверьте наличие подключения к интернету и даты последнего обновления в "
                                   "файле:\r\n" +
                                       kInstaller +
                                       "data\\status_up.ini\r\nФайл, полученный с сервера, не является "
                                       "текстом в известной кодировке.",
                                   kConnected}));
  }
}

}  // namespace
}  // namespace torv::installer
