#include <gtest/gtest.h>

#include <filesystem>

#include "downloads/update_scripts.h"
#include "platform/windows/windows_shell.h"
#include "platform/windows_path.h"
#include "tests/fixtures/folder_snapshot.h"
#include "tests/windows/windows_test_support.h"

namespace torv::downloads {
namespace {

using windows_testing::Eventually;
using windows_testing::ExclusiveHandle;
using windows_testing::TempFolder;

// The folder of this test, where the build put 7zG.exe (the bridge to the
// host's 7-Zip), the two installer stubs and the release archive.
std::string BuildFolder() { return platform::windows_path::Folder(windows_testing::ThisExecutable()); }

std::wstring OriginalTemp() {
  wchar_t value[32768];
  const DWORD length = GetEnvironmentVariableW(L"TEMP", value, 32768);
  return std::wstring(value, length);
}

// The update script as the product writes it, run once by Wine's own cmd
// in an installer folder with an ASCII path (Wine's cmd ignores chcp).
class UpdateScriptTest : public ::testing::Test {
 protected:
  UpdateScriptTest() {
    files_.CreateDirectories(folder_ / "7z");
    files_.CreateDirectories(folder_ / "data");
    // The script keeps the files it replaces below %TEMP%: this test's own.
    const std::string temp = temp_.Path();
    SetEnvironmentVariableW(L"TEMP", platform::windows::ToWide(temp.substr(0, temp.size() - 1)).c_str());
    Copy("torv_old_installer.exe", "TORV_AutoCAD_Installer.exe");
    Copy("7zG.exe", "7z\\7zG.exe");
    files_.WriteFileAtomic(folder_ / "data\\menu.txt", "old menu");
    files_.WriteFileAtomic(folder_ / "update-manifest.txt", "date=2024-03-15\n");
    files_.WriteFileAtomic(folder_ / "cmdrun.cmd", CmdRunScript(true));
    files_.WriteFileAtomic(folder_ / "cmdupdate.cmd", CmdUpdateScript());
  }
  ~UpdateScriptTest() override { SetEnvironmentVariableW(L"TEMP", originalTemp_.c_str()); }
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

  // Every file below the installer's folder, by its path there.
  fixtures::FolderSnapshot Snapshot() {
    return fixtures::SnapshotOf(
        folder_.Path(), [this](const std::filesystem::path& file) { return files_.ReadFile(file.string()); });
  }

  std::wstring originalTemp_ = OriginalTemp();
  TempFolder temp_{"torv_update_temp"};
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

// A file to replace stays held for good, as a loaded library is (others
// may read it, not write it): the files replaced before it are put back, the
// held one cannot be written back either, so the script leaves the marker
// for the next start and starts nothing. The held file lies in the folder
// itself: Wine's xcopy reports no failure of a file in a subfolder (its exit
// code is 0), Windows' does.
TEST_F(UpdateScriptTest, ACopyThatFailsForGoodPutsEveryReplacedFileBackAndLeavesTheMarker) {
  Copy("update-release.7z", "TORV_AE_install.7z");
  files_.WriteFileAtomic(folder_ / "Qt6Core.dll", "old library");
  files_.WriteFileAtomic(folder_ / "7z\\7z.dll", "old 7-Zip library");
  const auto before = Snapshot();
  ExclusiveHandle library(folder_ / "Qt6Core.dll", GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(library.Valid());

  ASSERT_TRUE(shell_.Open("", folder_ / "cmdupdate.cmd", "", folder_.Path(), platform::ShowCommand::kNormal));

  ASSERT_TRUE(Eventually([&] { return Exists("update-restore-failed.txt"); }, std::chrono::seconds(90)));
  const auto after = Snapshot();
  ASSERT_NO_FATAL_FAILURE(fixtures::ExpectFilesKept(before, after, "update-manifest.txt"));  // the marker now
  EXPECT_EQ(files_.ReadFile(temp_ / "TORV_AutoCAD_Installer.update-old\\TORV_AutoCAD_Installer.exe"),
            files_.ReadFile(BuildFolder() + "torv_old_installer.exe"));
  EXPECT_FALSE(Exists("started.txt"));
}

}  // namespace
}  // namespace torv::downloads
