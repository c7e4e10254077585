// The commands that write, on the core: backups before the first write, the
// install log, and the options the window asks for in dialogs, given instead.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/ini_file.h"
#include "tests/fixtures/demo_machine_paths.h"
#include "tests/fixtures/workstation.h"
#include "tests/installer/core_on_demo_machine.h"

namespace torv::installer {
namespace {

namespace fs = std::filesystem;
using fixtures::Workstation;
using Lines = std::vector<std::string>;

using namespace fixtures::demo_paths;
const std::string kBackups = kLocalData + "backups\\";

class RecordedCommandsTest : public CoreOnDemoMachine {
 protected:
  // The base SetUp comes first because it makes core_. Clearing the boxes after the start lets the
  // tests count from the first box of their own command; the install log is not cleared and still
  // holds the start's entries.
  void SetUp() override {
    CoreOnDemoMachine::SetUp();
    core_->Start();
    user_.messages.clear();
    core_->UseGroups({"CB"});
  }

  // The bytes of the files a catalog command changes.
  Lines TargetFiles() const {
    // The same order in which an installation's backup lists its files: catalog, footprints, menu.
    // The tests compare the two lists as a whole and take the menu file by index 2, so the order
    // must stay.
    return {machine_.ReadFile(kCatalog), machine_.ReadFile(kFootprints), machine_.ReadFile(kMenuFile)};
  }
  std::vector<fs::path> BackupFolders() const {
    std::vector<fs::path> folders;
    // No folder means no backup was ever made. The check is needed because directory_iterator
    // throws on a missing folder.
    if (!fs::exists(machine_.Native(kBackups))) return folders;
    for (const auto& entry : fs::directory_iterator(machine_.Native(kBackups)))
      folders.push_back(entry.path());
    return folders;
  }
};

TEST_F(RecordedCommandsTest, EachCommandThatWritesBacksUpItsFilesFirst) {
  const Lines before = TargetFiles();

  core_->Install();
  const Lines installed = TargetFiles();
  // Unless the installation changed the files, copies taken too late would look the same as copies
  // taken before it.
  ASSERT_NE(installed, before);
  core_->Remove();
  core_->GenerateFootprints();

  const std::vector<Backup> backups = core_->Backups();
  // The list runs from newest to oldest, so the installation, which came first, is at index 2.
  ASSERT_EQ(backups.size(), 3u);
  EXPECT_EQ(backups[0].command, "Заполнение таблицы габаритных чертежей");
  EXPECT_EQ(backups[1].command, "Удаление");
  EXPECT_EQ(backups[2].command, "Установка");
  // The installation's copies are the files as they were before it.
  Lines originals;
  Lines copies;
  for (const BackedUpFile& file : backups[2].files) {
    originals.push_back(file.original);
    copies.push_back(machine_.ReadFile(kBackups + backups[2].name + "\\" + file.copy));
  }
  EXPECT_EQ(originals, (Lines{kCatalog, kFootprints, kMenuFile}));
  EXPECT_EQ(copies, before);
  // The removal's copy holds the menu file as the installation left it, so each command saves the
  // state it finds and not the original one.
  EXPECT_EQ(machine_.ReadFile(kBackups + backups[1].name + "\\" + backups[1].files[2].copy), installed[2]);
  // A command backs up only what it is going to write: footprint generation leaves the catalog and
  // the menu file alone, so one copy is enough.
  ASSERT_EQ(backups[0].files.size(), 1u);
  EXPECT_EQ(backups[0].files[0].original, kFootprints);
  EXPECT_EQ(core_->LastRecord().backup, kBackups + backups[0].name);
}

TEST_F(RecordedCommandsTest, NoBackupWhenNothingIsWritten) {
  core_->UseGroups({});
  core_->Install();  // stops at the missing choice of groups
  // Without the menu file Remove has to ask for one, and no answer has been scripted for that
  // dialog.
  fs::remove(machine_.Native(kMenuFile));
  core_->UseGroups({"CB"});
  core_->Remove();  // the menu file dialog is cancelled

  EXPECT_EQ(Texts()[0], "Выберите группы компонентов для переноса");
  EXPECT_TRUE(Texts()[1].starts_with("Файл меню AutoCAD не найден.\r\n"));
  // Looks at the disk and not at Backups(), so that a folder left by a stopped command would be
  // noticed as well.
  EXPECT_TRUE(BackupFolders().empty());
  EXPECT_FALSE(core_->LastRecord().writing);
}

// A record names the groups its own run read: none for a run stopped before
// it read them, though an earlier run chose some.
TEST_F(RecordedCommandsTest, ARecordNamesTheGroupsOfItsOwnRun) {
  core_->Install();
  // Makes sure that there is an earlier choice which the second record could wrongly repeat.
  ASSERT_EQ(core_->LastRecord().groups, Lines{"CB"});
  core_->UseGroups({});

  core_->Install();

  EXPECT_TRUE(core_->LastRecord().groups.empty());
  const std::string log = machine_.ReadFile(kLocalData + "install.log");
  // Finds the head of the last entry. A head reads "=== ... Установка ===" and its closing signs
  // are followed by a line break, not a space, so the search with the space matches only the
  // opening ones.
  const std::string last = log.substr(log.rfind("=== "));
  EXPECT_EQ(last.find("Группы:"), std::string::npos) << last;
  EXPECT_NE(last.find("Ошибка: Выберите группы компонентов для переноса\r\n"), std::string::npos) << last;
  // The choice of the earlier run stays the installer's state.
  EXPECT_EQ(core_->State().SelectedGroupCodes, Lines{"CB"});
}

TEST_F(RecordedCommandsTest, TheNewestFiveBackupsAreKeptAndTheFirst) {
  // Seven installations make seven backups. The newest five are numbers 3 to 7, number 1 stays as
  // the first, and only number 2 goes, which leaves six.
  for (int i = 0; i < 7; ++i) core_->Install();

  const std::vector<Backup> backups = core_->Backups();
  // Compares the folders on the disk with the list: a backup that is dropped must also be deleted,
  // not just left out of Backups().
  ASSERT_EQ(BackupFolders().size(), 6u);
  ASSERT_EQ(backups.size(), 6u);
  // Newest first: the one this installation made; the files as they were
  // before the first one last.
  EXPECT_EQ(core_->LastRecord().backup, kBackups + backups[0].name);
  EXPECT_TRUE(backups[5].first);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(backups[i].first) << backups[i].name;
}

TEST_F(RecordedCommandsTest, ABackupThatCannotBeMadeStopsTheCommandWithNothingWritten) {
  machine_.MakeFolder(kBackups);
  // The folder can be listed and entered but nothing can be created in it, so the failure comes
  // when the backup is made. It has to exist beforehand for the permissions to be set.
  fs::permissions(machine_.Native(kBackups), fs::perms::owner_read | fs::perms::owner_exec);
  const Lines before = TargetFiles();

  const catalog::CommandOutcome outcome = core_->Install();

  EXPECT_FALSE(outcome.finished);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, platform::MessageKind::Error);
  // Compares the message only up to the backups folder, because the rest of the path and the
  // system's reason follow it. The reason is checked separately below.
  EXPECT_EQ(Texts()[0].substr(0, Texts()[0].find(kBackups) + kBackups.size()),
            "Резервная копия не сделана, команда остановлена, ничего не изменено:\r\n" + kBackups);
  EXPECT_NE(Texts()[0].find("(Отказано в доступе)"), std::string::npos);
  EXPECT_EQ(TargetFiles(), before);
  EXPECT_FALSE(core_->LastRecord().writing);
}

TEST_F(RecordedCommandsTest, TheInstallLogRecordsEachCommand) {
  core_->Install();
  core_->Remove();

  const std::string log = machine_.ReadFile(kLocalData + "install.log");
  const std::vector<Backup> backups = core_->Backups();
  ASSERT_EQ(backups.size(), 2u);
  // Of the two backups the older one, made by the installation, is at index 1.
  const std::string backup = backups[1].name;
  // Splits the log at the head of the removal. The closing message "Удаление завершено успешно"
  // has no "===" after the word, so it cannot match. The first part also holds the entries of the
  // start.
  const std::string installation = log.substr(0, log.find("Удаление ==="));
  EXPECT_TRUE(installation.starts_with("=== "));
  // Each line is searched for by itself, so their order is not checked. The running time differs
  // from run to run, so only its label is compared. The table lines show 0 rows deleted and 2
  // copied, and the removal reverses them to 2 and 0.
  for (const std::string& line :
       Lines{" Установка ===\r\n", "AutoCAD Electrical: 2018 rus\r\n", "База каталога: " + kCatalog + "\r\n",
             "Группы: CB\r\n", "Резервная копия: " + kBackups + backup + "\r\n",
             "Таблица CB: удалено строк 0, скопировано 2\r\n",
             "Таблица _PINLIST_ТОРВ: удалено строк 0, скопировано 2\r\n",
             "Таблица ТОРВ: удалено строк 0, скопировано 2\r\n",
             "Скопирован файл: " + kSupport + "Images\\torv.png\r\n",
             "Изменён файл меню: " + kMenuFile + "\r\n", "Сообщение: Установка базы успешно завершена\r\n",
             "Время выполнения: "}) {
    EXPECT_NE(installation.find(line), std::string::npos) << line;
  }
  const std::string removal = log.substr(log.find("Удаление ==="));
  for (const std::string& line : Lines{"Таблица CB: удалено строк 2, скопировано 0\r\n",
                                       "Удалён файл: " + kSupport + "Images\\torv.png\r\n",
                                       "Сообщение: Удаление завершено успешно\r\n"}) {
    EXPECT_NE(removal.find(line), std::string::npos) << line;
  }
}

// Boxes outside a command (here the start's) go to the log each on its own,
// with the answer that closed them.
TEST_F(RecordedCommandsTest, TheInstallLogRecordsTheBoxesOfTheStartWithTheirAnswers) {
  // No command runs in this test: the entries come from the start in SetUp.
  const std::string log = machine_.ReadFile(kLocalData + "install.log");
  const std::string box =
      " Сообщение ===\r\nСообщение: Подключение базы выполнено успешно\r\nОтвет: ОК\r\n\r\n";
  EXPECT_TRUE(log.starts_with("=== ")) << log;
  EXPECT_NE(log.find(box), std::string::npos) << log;
}

TEST_F(RecordedCommandsTest, TheInstallLogMovesAsidePastOneMebibyte) {
  // Still 100 bytes below the limit, so the old log alone would not be moved; the entry of the
  // installation no longer fits. WriteFile also replaces what the start had logged.
  const std::string old(kInstallLogLimit - 100, 'x');
  machine_.WriteFile(kLocalData + "install.log", old);

  core_->Install();

  // Exactly the old bytes: the log is moved before the new entry is written, so no entry is split
  // between the two files.
  EXPECT_EQ(machine_.ReadFile(kLocalData + "install.log.1"), old);
  const std::string log = machine_.ReadFile(kLocalData + "install.log");
  EXPECT_TRUE(log.starts_with("=== "));
  // Eleven x in a row can come only from the old log, whereas a single one might stand in a path
  // or a message.
  EXPECT_EQ(log.find('x' + std::string(10, 'x')), std::string::npos);
}

// What the window asks in a dialog, given by the caller.
TEST_F(RecordedCommandsTest, GivenPathsActAsTheDialogsWouldHaveThem) {
  const std::string catalog2017 = machine_.AddCatalogDatabases("2017", "ru-RU");
  machine_.AddAcadVersion("2017", "R21.0", {"rus"});
  // The second entry names a menu file without a folder. The core completes it with the support
  // folder of the version in use, which gives the MenuFilePath expected below.
  machine_.WriteFile("C:\\Проекты\\шаблон.wdp", "+[1]%SL_DIR%iec2/;%SL_DIR%\r\n+[2]ACE_NFPA_MENU.DAT\r\n");

  core_->UseCatalog(catalog2017);
  core_->UseTemplate("C:\\Проекты\\шаблон.wdp");
  core_->UseModelFolder("D:\\Модели\\");

  EXPECT_EQ(view_.catalogPath, catalog2017);
  EXPECT_EQ(view_.version, "2017");
  EXPECT_EQ(core_->Databases().catalog.ParameterLine(), "DBQ=" + catalog2017);
  EXPECT_EQ(settings::IniFile(services_->files, kInstaller + "config.ini").Read("BASE", "PATH"), catalog2017);
  EXPECT_EQ(view_.templatePath, "C:\\Проекты\\шаблон.wdp");
  // The folders follow the catalog's version before the template applies.
  EXPECT_EQ(core_->State().MenuFilePath,
            "C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical "
            "2017\\R21.0\\rus\\Support\\ACE_NFPA_MENU.DAT");
  EXPECT_EQ(view_.modelFolder, "D:\\Модели\\");
  // Only the change of catalog shows a box; the template and the model folder are taken over
  // silently.
  EXPECT_EQ(Texts(), Lines{"Подключение базы выполнено успешно"});

  // A menu file given directly replaces the one the template led to, and its path is kept as it
  // was given.
  core_->UseMenuFile("C:\\Меню\\мой.DAT");
  EXPECT_EQ(core_->State().MenuFilePath, "C:\\Меню\\мой.DAT");
}

}  // namespace
}  // namespace torv::installer
