#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <optional>
#include <thread>

#include "tests/app/window_fixture.h"
#include "tests/downloads/ftp_server.h"
#include "tests/fixtures/eventually.h"
#include "tests/fixtures/named_process.h"

namespace torv::app {

using fixtures::NamedProcess;
using fixtures::Workstation;
using platform::MessageButton;
using platform::MessageKind;
namespace fs = std::filesystem;

namespace {

const std::string kInstaller(Workstation::kInstallerDirectory);
// Exists from the start of an unpack until Timer1 has cleaned up, so its absence means either that
// no unpack was started or that the clean-up is done.
const std::string kScript = kInstaller + "unpack.cmd";
const std::string kModels = "D:\\Inventor\\Модели\\";
// "D:\Inventor\Модели\" in Windows-1251.
const std::string kModels1251 = "D:\\Inventor\\\xCC\xEE\xE4\xE5\xEB\xE8\\";
// Free bytes per drive, far above the 5079115718 that the step wants to see exceeded.
const std::string kPlenty = "C=99999999999;D=99999999999";
// The marker of a complete unpack, as data\product.json names it.
const std::string kMarker = "CB\\ТОРВ\\ВА-ТОРВ-250.ipt";
constexpr std::size_t kMarkerSize = 1843712;
const std::string kQuestion = "Удалить загруженный архив с 3д моделями?";
const std::string kUnpacked = "Распаковка завершена успешно!";

// Repeatable content, so a downloaded file can be compared with a fresh copy. The i / 251 term
// keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 1 is 7919 & 0xFF = 239, and
// byte 256 is 1 instead of 0 again.
std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 251) & 0xFF);
  return bytes;
}

// A real 7-Zip archive of the model folders: the marker (at its full size
// unless said otherwise) and a vacuum-gripper model with 'gripper' as its
// content.
std::string ModelArchive(const std::string& gripper, std::size_t markerSize = kMarkerSize) {
  downloads::testing::TempFolder folder;
  const fs::path models = folder.Path() / "models";
  downloads::testing::WriteHostFile(models / "CB" / "ТОРВ" / "ВА-ТОРВ-250.ipt", Bytes(markerSize));
  downloads::testing::WriteHostFile(models / "PNEU-VAC" / "ТОРВ ЗВ-20.ipt", gripper);
  // Packing from inside the models folder stores the paths as CB/... and PNEU-VAC/..., so they
  // unpack directly below the target folder. The archive goes one level up, outside the folder
  // being packed.
  downloads::testing::RunShell("cd " + downloads::testing::ShellQuoted(models.string()) +
                               " && 7zz a -bso0 -bsp0 -mx1 ../3D.7z CB PNEU-VAC");
  return downloads::testing::ReadHostFile(folder.Path() / "3D.7z");
}

// The status bar and progress bar as seen at each turn of the event loop.
struct Sample {
  std::string panel1, panel2, panel3;
  int position = 0;
  int maximum = 0;
};

}  // namespace

// The window with 7-Zip in its folder and plenty of space on C: and D:. The
// 3D step runs as the installation runs it; Timer1 ticks are run as the
// timer runs them.
class ModelPackageWindowTest : public WindowTest {
 protected:
  void PrepareWorkstation(const Workstation& machine) override { machine.InstallSevenZip(); }
  platform::posix::SimulationOptions Simulation() const override {
    auto options = WindowTest::Simulation();
    // Added to the base options, so whatever else WindowTest puts into the environment stays in
    // force.
    options.environment["TORV_FREE_SPACE"] = kPlenty;
    return options;
  }

  // On the host of the download server setting, as the maker's is.
  void StartFtp(int sendLimit = 0) { ftp_.emplace(downloads::testing::Servers().nginx.Address(), sendLimit); }
  std::vector<std::string> FtpCommands() const {
    return ftp_ ? ftp_->Commands() : std::vector<std::string>{};
  }
  void Target(const std::string& folder, bool checked = true) {
    if (folder == kModels) workstation_.MakeFolder(kModels);
    form_->CheckBox1->setChecked(checked);
    form_->Edit4->setText(QString::fromStdString(folder));
  }
  downloads::ModelPackageReport RunStep() { return form_->Core().DownloadModels(); }
  void Tick() { form_->Timer1Timer(); }
  // Ticks until Timer1 asks its question: the 7-Zip that the step started
  // may still be running for a moment.
  void TickUntilAsked() {
    ASSERT_TRUE(fixtures::Eventually(
        [this] {
          Tick();
          return !user_.messages.empty();
        },
        std::chrono::seconds(20)));
  }
  // Lets Timer1 run on its own until a message box has been shown.
  bool WaitForMessage(std::chrono::seconds limit) {
    return fixtures::Eventually(
        [this] {
          QCoreApplication::processEvents();
          return !user_.messages.empty();
        },
        limit);
  }
  std::string Panel(int panel) const { return form_->StatusBar1->PanelText(panel).toStdString(); }

  // Empty until StartFtp, which lets a test run the step with no server at all.
  std::optional<downloads::testing::FtpServer> ftp_;
};

namespace {

TEST_F(ModelPackageWindowTest, DownloadShowsItsProgressRefusesASecondStartAndWritesArchiveAndScript) {
  // Slow enough for the window to show its progress several times.
  StartFtp(1 << 20);
  // 2621440 is 2.5 times 1048576, which the window shows as 2,5 Мб.
  const std::string archive = Bytes(2621440);  // 2,5 MB
  ftp_->Publish("autocad/3D.7z", archive);
  workstation_.WriteFile(kModels + "3D.7z", "an older archive, longer than nothing at all");
  Target(kModels);
  std::vector<Sample> samples;
  QTimer sampler;
  // The first firing stores a sample; the second finds one stored, calls RunStep and then stores
  // its own. The repeated start therefore happens once, in the middle of the transfer.
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    // The user clicks the installation again while the download runs.
    if (samples.size() == 1) RunStep();
    samples.push_back(
        {Panel(1), Panel(2), Panel(3), form_->ProgressBar1->value(), form_->ProgressBar1->maximum()});
  });
  // With interval 0 the timer fires on each pass of the event loop, so samples appear only if the
  // download lets the loop run.
  sampler.start(0);

  const downloads::ModelPackageReport report = RunStep();
  sampler.stop();

  // The second start is refused while the first runs, without a word: the
  // window's controls are off for that time.
  EXPECT_TRUE(user_.messages.empty());
  ASSERT_GT(samples.size(), 2u);  // the window ran during the transfer
  for (const auto& sample : samples) {
    EXPECT_EQ(sample.panel1, "Скачано:");
    EXPECT_EQ(sample.panel3, " из 2,5 Мб");
    EXPECT_EQ(sample.maximum, 2);  // 2,5 rounds to the even 2
  }
  // The last sample must show the full size and the first must not, which proves that the figures
  // moved during the transfer.
  EXPECT_EQ(samples.back().panel2, "2,5");
  EXPECT_EQ(samples.back().position, 2);
  EXPECT_NE(samples.front().panel2, "2,5");
  const int widths[] = {60, 45, 95, 50};
  for (int panel = 1; panel <= 4; ++panel) EXPECT_EQ(form_->StatusBar1->PanelWidth(panel), widths[panel - 1]);
  // After a finished download the texts and the bar are reset, while the panel widths set for the
  // display remain.
  EXPECT_EQ(Panel(1), "");
  EXPECT_EQ(Panel(2), "");
  EXPECT_EQ(Panel(3), "");
  EXPECT_EQ(form_->ProgressBar1->value(), 0);
  // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of binary data.
  EXPECT_TRUE(workstation_.ReadFile(kModels + "3D.7z") == archive);
  EXPECT_EQ(report.transfer.remoteSize, 2621440);
  EXPECT_EQ(report.transfer.receivedBytes, 2621440.0);
  // Must hold before the next line dereferences the optional.
  ASSERT_TRUE(report.unpack);
  EXPECT_EQ(report.unpack->archivePath, kModels + "3D.7z");
  // The folder has to be written in Windows-1251 bytes to agree with chcp 1251, or cmd would read
  // other letters. cd 7z is relative, so the script depends on being started in the folder that
  // contains 7z.
  EXPECT_EQ(workstation_.ReadFile(kScript), "chcp 1251\r\ncd 7z\r\n7zG.exe x -r \"" + kModels1251 +
                                                "3D.7z\" -o\"" + kModels1251 + "\" -y\r\n");
  EXPECT_TRUE(form_->Timer1->isActive());
  const auto commands = FtpCommands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "CWD autocad"), commands.end());
}

TEST_F(ModelPackageWindowTest, UnpackExtractsOverTheFolderAndTimer1CleansUpAfter7Zip) {
  StartFtp();
  ftp_->Publish("autocad/3D.7z", ModelArchive("new gripper"));
  workstation_.WriteFile(kModels + "PNEU-VAC\\ТОРВ ЗВ-20.ipt", "old gripper");
  workstation_.WriteFile(kModels + "CB\\ТОРВ\\ВА-ТОРВ-250.ipt", "half of it");
  Target(kModels);
  user_.answers = {MessageButton::Yes};

  RunStep();
  // An archive under half a megabyte set the bar's maximum to 0, which Qt
  // draws as a busy bar: the step gives the bar back as it was.
  EXPECT_EQ(form_->ProgressBar1->maximum(), 100);
  EXPECT_EQ(form_->ProgressBar1->value(), 0);
  ASSERT_TRUE(WaitForMessage(std::chrono::seconds(30)));
  QCoreApplication::processEvents();

  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(user_.messages[0].text, kQuestion);
  EXPECT_EQ(user_.messages[0].buttons, (std::vector{MessageButton::Yes, MessageButton::Cancel}));
  EXPECT_EQ(user_.messages[1].kind, MessageKind::Confirmation);
  EXPECT_EQ(user_.messages[1].text, kUnpacked);
  EXPECT_EQ(user_.messages[1].buttons, std::vector{MessageButton::Yes});
  EXPECT_EQ(workstation_.ReadFile(kModels + "PNEU-VAC\\ТОРВ ЗВ-20.ipt"), "new gripper");
  EXPECT_EQ(workstation_.ReadFile(kModels + kMarker).size(), kMarkerSize);
  EXPECT_FALSE(workstation_.Exists(kModels + "3D.7z"));
  EXPECT_FALSE(workstation_.Exists(kScript));
  EXPECT_FALSE(form_->Timer1->isActive());
}

TEST_F(ModelPackageWindowTest, Timer1WorksOnTheStepsFolderWhateverEdit4SaysLater) {
  StartFtp();
  ftp_->Publish("autocad/3D.7z", ModelArchive("new gripper"));
  Target(kModels);
  user_.answers = {MessageButton::Yes};
  RunStep();
  // While 7-Zip runs the user picks another folder, which holds an archive of its own.
  const std::string other = "D:\\Другая библиотека\\";
  workstation_.WriteFile(other + "3D.7z", "an archive of another library");
  // From here on Edit4 and the running step disagree. Reading Edit4 at the tick would delete the
  // archive in the other folder and look for the marker there.
  form_->Edit4->setText(QString::fromStdString(other));

  ASSERT_TRUE(WaitForMessage(std::chrono::seconds(30)));
  QCoreApplication::processEvents();

  EXPECT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages.back().text, kUnpacked);  // the marker of the step's folder
  EXPECT_FALSE(workstation_.Exists(kModels + "3D.7z"));
  EXPECT_EQ(workstation_.ReadFile(other + "3D.7z"), "an archive of another library");
}

TEST_F(ModelPackageWindowTest, Timer1WaitsWhileAnyProcessNamed7zGRuns) {
  StartFtp();
  ftp_->Publish("autocad/3D.7z", ModelArchive("gripper"));
  // Another 7-Zip of this machine.
  NamedProcess sevenZip(workstation_.Native("C:\\Program Files\\7-Zip"), "7zG.EXE");
  ASSERT_TRUE(fixtures::Eventually([&] {
    for (const auto& name : services_->processes.ExecutableNames()) {
      if (name == "7zG.EXE") return true;
    }
    return false;
  }));
  Target(kModels);
  RunStep();
  // The unpack itself is done in a moment; the other 7zG.EXE goes on.
  ASSERT_TRUE(fixtures::Eventually([&] { return workstation_.Exists(kModels + kMarker); }));

  Tick();
  EXPECT_TRUE(user_.messages.empty());
  EXPECT_TRUE(form_->Timer1->isActive());
  EXPECT_TRUE(workstation_.Exists(kScript));

  sevenZip.End();
  TickUntilAsked();
  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[0].text, kQuestion);
  EXPECT_FALSE(form_->Timer1->isActive());
  EXPECT_FALSE(workstation_.Exists(kScript));
}

TEST_F(ModelPackageWindowTest, WhileTheUnpackRunsRemovalAndANewStepAreRefused) {
  StartFtp();
  ftp_->Publish("autocad/3D.7z", ModelArchive("gripper"));
  NamedProcess sevenZip(workstation_.Native("C:\\Program Files\\7-Zip"), "7zG.exe");
  Target(kModels);
  RunStep();
  ASSERT_TRUE(fixtures::Eventually([&] { return workstation_.Exists(kModels + kMarker); }));
  const std::string refused =
      "Распаковка 3D моделей ещё не завершена. Дождитесь её окончания и повторите операцию.";

  form_->BCButton3->click();
  RunStep();

  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[0].text, refused);
  EXPECT_EQ(user_.messages[1].text, refused);
  EXPECT_TRUE(workstation_.Exists(kModels + kMarker));
  EXPECT_TRUE(workstation_.Exists(kModels + "3D.7z"));
}

TEST_F(ModelPackageWindowTest, ArchiveQuestionDeletesOnYesAndKeepsOnCancel) {
  StartFtp();
  // One byte short of the full size, so the completion message stays away and the question can be
  // checked alone.
  ftp_->Publish("autocad/3D.7z", ModelArchive("gripper", kMarkerSize - 1));
  Target(kModels);
  for (const auto answer : {MessageButton::Yes, MessageButton::Cancel}) {
    SCOPED_TRACE(answer == MessageButton::Yes ? "Yes" : "Cancel");
    user_.messages.clear();
    user_.answers = {answer};
    // The second round can start because the first one waited for the question, which Timer1 asks
    // only after 7-Zip has ended.
    RunStep();

    ASSERT_TRUE(WaitForMessage(std::chrono::seconds(30)));
    QCoreApplication::processEvents();

    ASSERT_EQ(user_.messages.size(), 1u);  // the marker is short: no second message
    EXPECT_EQ(user_.messages[0].text, kQuestion);
    // The answer decides about the archive alone; the script goes in both cases.
    EXPECT_EQ(workstation_.Exists(kModels + "3D.7z"), answer == MessageButton::Cancel);
    EXPECT_FALSE(workstation_.Exists(kScript));
  }
}

TEST_F(ModelPackageWindowTest, CompletionIsReportedOnlyForTheMarkersExactSize) {
  StartFtp();
  Target(kModels);
  // Tries 1843711, 1843712 and 1843713 bytes. Each round unpacks over the marker of the round
  // before, so a stale file of the right size would show up as a wrong message in the third.
  for (const std::size_t size : {kMarkerSize - 1, kMarkerSize, kMarkerSize + 1}) {
    SCOPED_TRACE(size);
    ftp_->Publish("autocad/3D.7z", ModelArchive("gripper", size));
    user_.messages.clear();
    user_.answers = {MessageButton::Yes};
    RunStep();

    ASSERT_TRUE(WaitForMessage(std::chrono::seconds(30)));
    QCoreApplication::processEvents();

    ASSERT_EQ(user_.messages.size(), size == kMarkerSize ? 2u : 1u);
    if (size == kMarkerSize) {
      EXPECT_EQ(user_.messages[1].text, kUnpacked);
      EXPECT_EQ(user_.messages[1].kind, MessageKind::Confirmation);
    }
  }
}

TEST_F(ModelPackageWindowTest, EmptyFolderOnlyAsksForThePathAndUncheckedDoesNothing) {
  StartFtp();
  // The check box is looked at before the path: unchecked with an empty path gives no message,
  // while the same path with the box checked does.
  Target("", false);
  EXPECT_EQ(RunStep().transfer.receivedBytes, 0.0);
  EXPECT_TRUE(user_.messages.empty());

  Target("");
  RunStep();
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Confirmation);
  EXPECT_EQ(user_.messages[0].text, "Не задан путь для установки 3D моделей");
  EXPECT_EQ(user_.messages[0].buttons, std::vector{MessageButton::Yes});
  EXPECT_FALSE(workstation_.Exists(kScript));
  EXPECT_FALSE(form_->Timer1->isActive());
  EXPECT_TRUE(FtpCommands().empty());
}

// The free space is measured on the drive the folder names, whatever its
// letter and letter case; a download that starts but finds no archive is
// reported, and nothing is unpacked.
TEST_F(ModelPackageWindowTest, SpaceAndDriveDecideWhetherAnythingStarts) {
  StartFtp();  // nothing published: SIZE fails
  const std::string noSpace =
      "Недостаточно места на диске для установки 3D моделей! Необходимо 4,73 Гб свободного пространства.";
  const std::string noSize =
      "Не удалось скачать 3D модели. Проверьте подключение к интернету и повторите установку.\r\n"
      "Сервер не сообщил размер архива 3D.7z.";
  const struct {
    const char* freeSpace;
    const char* folder;
    const std::string* message;  // none: nothing said
    bool downloads;
  } cases[] = {
      {"C=99999999999;D=99999999999;E=99999999999", "E:\\Модели\\", &noSize, true},
      {"C=99999999999;D=99999999999", "c:\\Models\\", &noSize, true},
      {"C=99999999999;D=99999999999;E=1000", "e:\\Модели\\", &noSpace, false},
      {"C=1000;D=99999999999", "C:\\Models\\", &noSpace, false},
      {"C=99999999999;D=-1", "D:\\Models\\", &noSpace, false},
      {"C=5079115718;D=99999999999", "C:\\Models\\", nullptr, false},  // exactly enough is not more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.freeSpace) + " " + c.folder);
    user_.messages.clear();
    StartFtp();  // a fresh command log
    services_->environment.Set("TORV_FREE_SPACE", c.freeSpace);
    workstation_.MakeFolder(c.folder);
    Target(c.folder);

    RunStep();

    if (c.message) {
      ASSERT_EQ(user_.messages.size(), 1u);
      EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
      EXPECT_EQ(user_.messages[0].text, *c.message);
      EXPECT_EQ(user_.messages[0].buttons, std::vector{MessageButton::Ok});
    } else {
      EXPECT_TRUE(user_.messages.empty());
    }
    EXPECT_FALSE(workstation_.Exists(kScript));
    EXPECT_FALSE(form_->Timer1->isActive());
    EXPECT_EQ(FtpCommands().empty(), !c.downloads);
  }
}

TEST_F(ModelPackageWindowTest, WithoutServerTheFailureIsReportedAndNothingIsUnpacked) {
  workstation_.WriteFile(kModels + "3D.7z", ModelArchive("from the earlier download"));
  Target(kModels);

  RunStep();

  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text,
            "Не удалось скачать 3D модели. Проверьте подключение к интернету и повторите установку.\r\n"
            "Сервер не отвечает.\r\nftp://" +
                downloads::testing::Servers().nginx.Address() + ":2121/autocad/3D.7z");
  EXPECT_FALSE(workstation_.Exists(kScript));
  EXPECT_FALSE(form_->Timer1->isActive());
  EXPECT_EQ(form_->ProgressBar1->value(), 0);
  EXPECT_FALSE(workstation_.Exists(kModels + "PNEU-VAC\\ТОРВ ЗВ-20.ipt"));
}

TEST_F(ModelPackageWindowTest, MissingTargetFolderEndsTheCommandWithTheFileError) {
  StartFtp();
  ftp_->Publish("autocad/3D.7z", Bytes(2621440));
  const std::string missing = "D:\\Нет такой папки\\";
  // Target does not create this folder, so the archive cannot be written although the server
  // offers it.
  Target(missing);

  RunStep();

  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  // Only the path is looked for, which leaves the rest of the error text free to change.
  EXPECT_NE(user_.messages[0].text.find(missing + "3D.7z"), std::string::npos);
  // The size had already been received when writing failed, and these texts are not reset as they
  // are after a finished download.
  EXPECT_EQ(Panel(1), "Скачано:");
  EXPECT_EQ(Panel(3), " из 2,5 Мб");
  EXPECT_FALSE(workstation_.Exists(kScript));
  EXPECT_FALSE(form_->Timer1->isActive());
}

TEST_F(ModelPackageWindowTest, FolderTextsThatWouldChangeTheScriptAreRefusedBeforeAnything) {
  StartFtp();
  ftp_->Publish("autocad/3D.7z", "archive");
  const std::string lead =
      "Путь для распаковки 3D моделей не может содержать кавычки, знак %, перевод строки и символы вне "
      "кодировки Windows-1251: \r\n\r\n";
  // The folder ends up between quotes in a cmd script. There a quote would end the path early,
  // %PATH% would be expanded, a line break would begin a new command, and the last folder has
  // letters that Windows-1251 cannot hold. Each entry covers one of these.
  for (const std::string folder :
       {"D:\\a\" & del /q C:\\b\\", "D:\\100%PATH%\\", "D:\\a\r\nstart calc\\", "D:\\模型\\"}) {
    SCOPED_TRACE(folder);
    user_.messages.clear();
    Target(folder);
    // Makes sure the edit field kept the text unchanged, line break included; otherwise the step
    // would be tested with a different folder.
    ASSERT_EQ(form_->Edit4->text().toStdString(), folder);

    RunStep();

    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(user_.messages[0].text, lead + folder);
    EXPECT_FALSE(workstation_.Exists(kScript));
    EXPECT_FALSE(form_->Timer1->isActive());
    // The refusal comes before any contact with the server, so no archive is fetched for a folder
    // that cannot be used.
    EXPECT_TRUE(FtpCommands().empty());
  }
}

TEST_F(ModelPackageWindowTest, FolderChosenWithBCButton10GetsItsBackslash) {
  // The first click gets a folder without a trailing backslash, the second a cancelled dialog,
  // which must leave Edit4 as it is.
  user_.folderAnswers = {std::string("D:\\Lib"), std::nullopt};
  form_->BCButton10->click();
  EXPECT_EQ(form_->Edit4->text().toStdString(), "D:\\Lib\\");
  form_->BCButton10->click();
  EXPECT_EQ(form_->Edit4->text().toStdString(), "D:\\Lib\\");
  EXPECT_EQ(user_.folderRequests.size(), 2u);
}

}  // namespace
}  // namespace torv::app
