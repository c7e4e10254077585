// The self-update started by a deployment tool through the unattended
// program, across runs of the program as new processes.
#include <gtest/gtest.h>

#include "tests/console/program_fixture.h"
#include "tests/downloads/endless_site.h"
#include "tests/downloads/update_site.h"
#include "tests/fixtures/eventually.h"
#include "tests/fixtures/seven_zip.h"

namespace torv::console::fixture {
namespace {

namespace testing = downloads::testing;
using testing::Servers;

class ConsoleUpdateTest : public ConsoleProgramTest {
 protected:
  void Prepare(const Workstation& machine) override {
    machine.WriteFile(kInstaller + "test-ca.pem", Servers().CaPem());
    machine.WriteFile(kInstaller + "keys\\update.pem", testing::ReadHostFile(testing::kTestPublicKey));
    machine.WriteFile(kInstaller + "Qt6Core.dll", "old library");
    machine.WriteConfigIni(
        "[Update]\r\nlocal_date=14.03.2024\r\nPublicKey=keys\\update.pem\r\n[Download]\r\nServer=" +
        Servers().nginx.Server() + "\r\nCaBundle=test-ca.pem\r\n");
    testing::TempFolder release;
    testing::WriteHostFile(release.Path() / "Qt6Core.dll", "new library");
    testing::RunShell("cd " + testing::ShellQuoted(release.Path().string()) +
                      " && 7zz a -bso0 -bsp0 archive.7z Qt6Core.dll");
    testing::PublishRelease("2024-03-15",
                            {{"TORV_AE_install.7z", testing::ReadHostFile(release.Path() / "archive.7z")},
                             {"7z/7zG.exe", fixtures::kSevenZipWrapper},
                             {"7z/7z.dll", "7-Zip's library"}});
    testing::PublishStatus("15.03.2024");
  }
  bool Exists(const std::string& name) { return machine_.Exists(kInstaller + name); }
  void UseServer(const std::string& server, const std::string& localDate) {
    machine_.WriteConfigIni("[Update]\r\nlocal_date=" + localDate +
                            "\r\nPublicKey=keys\\update.pem\r\n[Download]\r\nServer=" + server +
                            "\r\nCaBundle=test-ca.pem\r\n");
  }
  // The files an update replaces, with the bytes they hold.
  Lines Installation() {
    Lines files;
    for (const char* name : {"Qt6Core.dll", "7z\\7zG.exe", "7z\\7z.dll"})
      files.push_back(Exists(name) ? machine_.ReadFile(kInstaller + name) : "none");
    return files;
  }
};

TEST_F(ConsoleUpdateTest, AnUpdateItStartedIsFinishedByTheNextRunAndRestartsNothing) {
  const Lines before = TargetFiles();
  const Result started = Run({"install", "CB", "--allow-update"});

  EXPECT_EQ(started.status, 4);
  EXPECT_EQ(
      started.out.back(),
      "Запущено обновление программы, команда не выполнена. Повторите её после обновления: оно установлено, "
      "когда в папке программы больше нет cmdupdate.cmd.");
  EXPECT_EQ(TargetFiles(), before);
  // The script replaces the files on its own and starts no program.
  ASSERT_TRUE(fixtures::Eventually([&] { return !Exists("cmdupdate.cmd"); }, std::chrono::seconds(30)));
  EXPECT_EQ(machine_.ReadFile(kInstaller + "Qt6Core.dll"), "new library");
  EXPECT_FALSE(Exists("started.txt"));

  const Result next = Run({"install", "CB", "--allow-update"});

  EXPECT_EQ(next.status, 0) << next.errors;
  EXPECT_NE(machine_.ReadFile(kInstaller + "config.ini").find("local_date=15.03.2024\r\n"),
            std::string::npos);
  for (const char* leftover : {"update-installed.txt", "update-manifest.txt", "cmdrun.cmd", "update.new"})
    EXPECT_FALSE(Exists(leftover)) << leftover;
}

// A server that sends any file of the update endlessly: the download ends
// at its cap, nothing is replaced or left, and the program's memory stays
// where it is in a run with no update.
TEST_F(ConsoleUpdateTest, EndlessAnswersTakeNoMoreMemoryThanARunWithoutUpdate) {
  const auto honest = testing::SiteWithEndless("", "");
  UseServer(honest->Server(), "15.03.2024");
  const Result baseline = Run({"test-connection", "--allow-update"});
  ASSERT_EQ(baseline.status, 0) << baseline.errors;

  for (const char* uri : {"/ftp/autocad/status_up.ini", "/ftp/autocad/update-manifest.txt",
                          "/ftp/autocad/update-manifest.txt.sig", "/ftp/autocad/TORV_AE_install.7z"}) {
    SCOPED_TRACE(uri);
    const auto endless = testing::SiteWithEndless(uri, testing::ScriptedHttpsServer::kEndless);
    UseServer(endless->Server(), "14.03.2024");
    const Lines before = Installation();

    const Result result = Run({"test-connection", "--allow-update"});

    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_LE(result.peakKilobytes, baseline.peakKilobytes + 8 * 1024);
    EXPECT_EQ(Installation(), before);
    for (const char* partial : {"update-manifest.txt.new", "update-manifest.txt.sig",
                                "TORV_AE_install.7z.new", "TORV_AE_install.7z", "cmdupdate.cmd"})
      EXPECT_FALSE(Exists(partial)) << partial;
    if (std::string(uri).ends_with("status_up.ini")) {
      EXPECT_FALSE(Exists("data\\status_up.ini"));
    }
  }
}

// Two starts of the same update did not install it: the third is refused,
// and the program does not ask for the option it was given.
TEST_F(ConsoleUpdateTest, ARefusedThirdTryDoesNotAskForTheOptionGiven) {
  machine_.WriteConfigIni(
      "[Update]\r\nlocal_date=14.03.2024\r\nattempted_date=15.03.2024\r\nattempts=2\r\n"
      "PublicKey=keys\\update.pem\r\n[Download]\r\nServer=" +
      Servers().nginx.Server() + "\r\nCaBundle=test-ca.pem\r\n");

  const Result result = Run({"test-connection", "--allow-update"});

  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(Printed(result,
                      "Ошибка: Обновление не установлено: обновление от 15.03.2024 не удалось установить "
                      "за две попытки, программа работает в прежней версии."));
  for (const std::string& line : result.out)
    EXPECT_EQ(line.find("добавьте --allow-update"), std::string::npos);
  EXPECT_FALSE(Exists("cmdupdate.cmd"));
}

}  // namespace
}  // namespace torv::console::fixture
