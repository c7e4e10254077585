#include <gtest/gtest.h>

#include "downloads/update_scripts.h"
#include "platform/windows/windows_shell.h"
#include "platform/windows_path.h"
#include "tests/windows/windows_test_support.h"

namespace torv::downloads {
namespace {

using windows_testing::Eventually;
using windows_testing::TempFolder;

// The folder of this test, where the build put 7zG.exe (the bridge to the
// host's 7-Zip), the two installer stubs and the release archive.
std::string BuildFolder() { return platform::windows_path::Folder(windows_testing::ThisExecutable()); }

// The update script as the product writes it, run once by Wine's own cmd
// in an installer folder with an ASCII path (Wine's cmd ignores chcp).
class UpdateScriptTest : public ::testing::Test {
 protected:
  UpdateScriptTest() {
    files_.CreateDirectories(folder_ / "7z");
    files_.CreateDirectories(folder_ / "data");
    Copy("torv_old_installer.exe", "TORV_AutoCAD_Installer.exe");
    Copy("7zG.exe", "7z\\7zG.exe");
    files_.WriteFileAtomic(folder_ / "data\\menu.txt", "old menu");
    files_.WriteFileAtomic(folder_ / "update-manifest.txt", "date=2024-03-15\n");
    files_.WriteFileAtomic(folder_ / "cmdrun.cmd", CmdRunScript(true));
    files_.WriteFileAtomic(folder_ / "cmdupdate.cmd", CmdUpdateScript());
  }
  void Copy(const std::string& built, const std::string& name) {
    files_.CopyFile(BuildFolder() + built, folder_ / name);
  }
  std::string Read(const std::string& name) { return files_.ReadFile(folder_ / name); }
  bool Exists(const std::string& name) { return files_.FileExists(folder_ / name); }
  // The installer the scripts started, once "started.txt" appeared.
  std::string Started() {
    if (!Eventually([&] { return Exists("started.txt"); }, std::chrono::seconds(60))) return "none";
    return Read("started.txt");
  }

  TempFolder folder_{"torv_update"};
  platform::windows::WindowsFileSystem files_;
  platform::windows::WindowsShell shell_;
};

TEST_F(UpdateScriptTest, UnpacksChecksMovesIntoPlaceAndStartsTheNewInstaller) {
  Copy("update-release.7z", "TORV_AE_install.7z");

  ASSERT_TRUE(shell_.Open("", folder_ / "cmdupdate.cmd", "", folder_.Path(), platform::ShowCommand::kNormal));

  EXPECT_EQ(Started(), "new");
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), files_.ReadFile(BuildFolder() + "torv_new_installer.exe"));
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe.old"),
            files_.ReadFile(BuildFolder() + "torv_old_installer.exe"));
  EXPECT_EQ(Read("data\\menu.txt"), "new menu");
  EXPECT_FALSE(Exists("TORV_AE_install.7z"));
  EXPECT_TRUE(Exists("update-installed.txt"));
}

TEST_F(UpdateScriptTest, SevenZipFailureKeepsTheArchiveAndStartsTheOldInstaller) {
  files_.WriteFileAtomic(folder_ / "TORV_AE_install.7z", "not an archive");

  ASSERT_TRUE(shell_.Open("", folder_ / "cmdupdate.cmd", "", folder_.Path(), platform::ShowCommand::kNormal));

  EXPECT_EQ(Started(), "old");
  EXPECT_EQ(Read("TORV_AutoCAD_Installer.exe"), files_.ReadFile(BuildFolder() + "torv_old_installer.exe"));
  EXPECT_FALSE(Exists("TORV_AutoCAD_Installer.exe.old"));
  EXPECT_EQ(Read("data\\menu.txt"), "old menu");
  EXPECT_EQ(Read("TORV_AE_install.7z"), "not an archive");
  EXPECT_TRUE(Exists("update-manifest.txt"));
}

}  // namespace
}  // namespace torv::downloads
