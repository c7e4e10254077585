#include "environment/target_selection.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "environment/catalog_path_version.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/posix_file_system.h"
#include "tests/environment/fake_target_fields.h"
#include "tests/fixtures/recorded_shell.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"

namespace torv::environment {
namespace {

using fixtures::Workstation;
using platform::MessageKind;
const std::string kProfile(Workstation::kUserProfile);
// File names are appended to it directly, so it has to end in a backslash.
const std::string kInstaller(Workstation::kInstallerDirectory);

class TargetSelectionTest : public ::testing::Test {
 protected:
  Workstation machine;
  platform::posix::PosixFileSystem files{platform::posix::DriveMap(machine.DrivesRoot()), kInstaller};
  fixtures::ScriptedUser user;
  FakeTargetFields controls;
  AcadTarget target;
  std::vector<std::string> opened;

  // The catalog path's change wired as the core wires it.
  void FollowPaths(bool opens, bool updatePending = false) {
    controls.onCatalogPathChange = [this, opens, updatePending](const std::string& path) {
      FollowCatalogPath(
          path, controls,
          [this, opens](const std::string& p) {
            opened.push_back(p);
            return opens;
          },
          updatePending, user);
    };
  }
};

TEST_F(TargetSelectionTest, FollowingAPathSetsSelectorsConnectsAndConfirms) {
  FollowPaths(true);
  controls.SetCatalogPath(kProfile + "\\Documents\\Acade 2019\\AeData\\en-US\\Catalogs\\default_cat.mdb");
  EXPECT_EQ(controls.version, "2019");
  EXPECT_EQ(controls.language, "enu");
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].kind, MessageKind::Confirmation);
  EXPECT_EQ(user.messages[0].text, "Подключение базы выполнено успешно");
  EXPECT_EQ(target.AcadVersion, "");  // only the selector follows the path
}

TEST_F(TargetSelectionTest, NoConfirmationWhenUpdatePendingOrOpenFailed) {
  FollowPaths(true, /*updatePending=*/true);
  controls.SetCatalogPath("C:\\a\\2018\\ru-RU\\default_cat.mdb");
  FollowPaths(false);
  controls.SetCatalogPath("C:\\b\\default_cat.mdb");
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(TargetSelectionTest, PathWithoutMdbOnlyMovesTheSelectors) {
  FollowPaths(true);
  controls.SetCatalogPath("C:\\Acade 2017\\ru-RU\\каталог.accdb");
  EXPECT_EQ(controls.version, "2017");
  EXPECT_EQ(controls.language, "rus");
  EXPECT_TRUE(opened.empty());
}

// The version of a catalog path is the year of its last folder "Acade
// NNNN" (alone, or followed by a blank and more), letter case as written.
TEST(CatalogPathVersion, IsTheYearOfTheCatalogsOwnAcadeFolder) {
  struct Case {
    std::string path;
    std::string version;
    std::string as2017;  // the path switched to 2017
  };
  const std::vector<Case> cases = {
      {"C:\\Users\\Ivanov2019\\Documents\\Acade 2016\\AeData\\default_cat.mdb", "2016",
       "C:\\Users\\Ivanov2019\\Documents\\Acade 2017\\AeData\\default_cat.mdb"},
      {"D:\\Архив 2016\\Acade 2019\\AeData\\default_cat.mdb", "2019",
       "D:\\Архив 2016\\Acade 2017\\AeData\\default_cat.mdb"},
      {"C:\\Users\\u2017\\Documents\\Acade 2016\\AeData\\default_cat.mdb", "2016",
       "C:\\Users\\u2017\\Documents\\Acade 2017\\AeData\\default_cat.mdb"},
      // Two such folders: the one nearest the file.
      {"D:\\Acade 2016\\Копии\\Acade 2018 (старая)\\default_cat.mdb", "2018",
       "D:\\Acade 2016\\Копии\\Acade 2017 (старая)\\default_cat.mdb"},
      // None: the path has no version.
      {"D:\\Базы 2018\\Acade2018\\acade 2018\\Acade 2020\\Acade 20181\\Acade 2018x\\каталог.mdb", "",
       "D:\\Базы 2018\\Acade2018\\acade 2018\\Acade 2020\\Acade 20181\\Acade 2018x\\каталог.mdb"},
      {"Acade 2017", "2017", "Acade 2017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CatalogPathVersion(c.path), c.version);
    EXPECT_EQ(WithCatalogPathVersion(c.path, "2017"), c.as2017);
  }
}

TEST_F(TargetSelectionTest, VersionSwitch) {
  struct Case {
    std::vector<std::string> existing;  // years whose database exists
    std::string current;                // year of the catalog path's database
    std::string chosen;
    std::string pathYear;  // year of the catalog path's database afterwards
    std::string selector;
  };
  const std::vector<Case> cases = {
      {{"2016", "2017"}, "2017", "2016", "2016", "2016"},
      {{"2017"}, "2017", "2016", "2017", "2017"},
      {{"2016", "2017"}, "2016", "2017", "2017", "2017"},
      {{"2018", "2019"}, "2018", "2019", "2019", "2019"},
      {{"2018", "2016"}, "2018", "2016", "2016", "2016"},
      {{"2018"}, "2018", "2016", "2018", "2018"},  // the selector follows the database that stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current + " -> " + c.chosen);
    Workstation local;
    platform::posix::PosixFileSystem localFiles(platform::posix::DriveMap(local.DrivesRoot()), kInstaller);
    for (const auto& year : c.existing) local.AddCatalogDatabases(year, "ru-RU");
    const auto pathOf = [](const std::string& year) {
      return kProfile + "\\Documents\\Acade " + year + "\\AeData\\ru-RU\\Catalogs\\default_cat.mdb";
    };
    FakeTargetFields selectors;
    selectors.catalogPath = pathOf(c.current);
    selectors.language = "rus";
    selectors.ShowVersion(c.chosen);
    AcadTarget acad;
    SwitchVersion(localFiles, acad, selectors);
    EXPECT_EQ(selectors.catalogPath, pathOf(c.pathYear));
    EXPECT_EQ(selectors.version, c.selector);
    EXPECT_EQ(acad.AcadVersion, c.selector);
  }
}

TEST_F(TargetSelectionTest, LanguageSwitchFallsBackWhenTheOtherDatabaseIsMissing) {
  const std::string russian = machine.AddCatalogDatabases("2018", "ru-RU");
  controls.catalogPath = russian;
  controls.version = "2018";
  controls.language = "enu";
  SwitchLanguage(files, target, controls);
  EXPECT_EQ(controls.catalogPath, russian);
  EXPECT_EQ(controls.language, "rus");
  EXPECT_EQ(target.AcadLanguage, "rus");

  const std::string english = machine.AddCatalogDatabases("2018", "en-US");
  controls.language = "enu";
  SwitchLanguage(files, target, controls);
  EXPECT_EQ(controls.catalogPath, english);
  EXPECT_EQ(target.AcadLanguage, "enu");
}

TEST_F(TargetSelectionTest, SelectorsWithEmptyPathOnlyCopyTheirText) {
  controls.version = "2017";
  controls.language = "enu";
  SwitchVersion(files, target, controls);
  SwitchLanguage(files, target, controls);
  EXPECT_EQ(target.AcadVersion, "2017");
  EXPECT_EQ(target.AcadLanguage, "enu");
  EXPECT_EQ(controls.catalogPath, "");
}

// Runs the file dialog with scripted answers, passing 2018 as the version; config.ini is read back
// through an IniFile of its own.
class PickerTest : public TargetSelectionTest {
 protected:
  std::unique_ptr<settings::IniFile> settingsIni;
  std::string workingDirectory;

  void Pick() {
    PickCatalogDatabase({files, user, kInstaller, kProfile, "2018", settingsIni, workingDirectory}, controls);
  }
  std::string StoredPath() {
    return settings::IniFile(files, kInstaller + "config.ini").Read("BASE", "PATH");
  }
};

TEST_F(PickerTest, PickedFileIsFollowedAndStored) {
  FollowPaths(true);
  machine.AddCatalogDatabases("2018", "ru-RU");
  const std::string picked = "D:\\Базы\\Acade 2017\\default_cat.mdb";
  user.fileAnswers.push_back(picked);
  files.SetCurrentDirectory("D:\\");
  Pick();
  ASSERT_EQ(user.fileRequests.size(), 1u);
  EXPECT_EQ(user.fileRequests[0].filter, "Файлы базы данных access|*.mdb|Microsoft Access|Microsoft Access");
  EXPECT_EQ(user.fileRequests[0].initialDirectory, kProfile + "\\Documents\\Acade 2018\\AeData\\");
  EXPECT_EQ(controls.catalogPath, picked);
  EXPECT_EQ(controls.version, "2017");
  EXPECT_EQ(opened, std::vector<std::string>{picked});
  EXPECT_EQ(StoredPath(), picked);
  EXPECT_EQ(files.CurrentDirectory(), "D:\\");
  EXPECT_EQ(settingsIni, nullptr);
}

TEST_F(PickerTest, SameFileAgainStoresWithoutReconnecting) {
  FollowPaths(true);
  controls.catalogPath = "D:\\default_cat.mdb";
  user.fileAnswers.push_back("D:\\default_cat.mdb");
  Pick();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(StoredPath(), "D:\\default_cat.mdb");
}

TEST_F(PickerTest, CancelChangesNothingAndNoFolderMeansNoInitialFolder) {
  Pick();
  ASSERT_EQ(user.fileRequests.size(), 1u);
  EXPECT_EQ(user.fileRequests[0].initialDirectory, "");
  EXPECT_EQ(controls.catalogPath, "");
  EXPECT_FALSE(machine.Exists(kInstaller + "config.ini"));
}

TEST_F(PickerTest, CurrentDirectoryIsRestoredWhenTheHandlerFails) {
  controls.onCatalogPathChange = [this](const std::string&) {
    files.SetCurrentDirectory("D:\\");
    throw std::runtime_error("сбой");
  };
  user.fileAnswers.push_back("D:\\x.mdb");
  EXPECT_THROW(Pick(), std::runtime_error);
  EXPECT_EQ(files.CurrentDirectory(), kInstaller);
}

TEST_F(TargetSelectionTest, NotesOpenWithTheDefaultVerbInANormalWindow) {
  fixtures::RecordedShell shell;
  OpenDatabaseNotes(shell, kInstaller);
  ASSERT_EQ(shell.calls.size(), 1u);
  // An empty verb asks the shell for the file type's default action.
  EXPECT_EQ(shell.calls[0].verb, "");
  EXPECT_EQ(shell.calls[0].target, kInstaller + "комментарии по работе с БД ТОРВ.pdf");
  EXPECT_EQ(shell.calls[0].parameters, "");
  EXPECT_EQ(shell.calls[0].directory, "");
  EXPECT_EQ(shell.calls[0].show, platform::ShowCommand::kNormal);
}

}  // namespace
}  // namespace torv::environment
