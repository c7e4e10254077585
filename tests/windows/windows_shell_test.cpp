#include "platform/windows/windows_shell.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/text_encoding.h"
#include "tests/windows/windows_test_support.h"

namespace torv::platform::windows {
namespace {

using windows_testing::Eventually;
using windows_testing::TempFolder;

// The update's scripts as the product writes them: Windows-1251, CR LF.
// Wine's cmd ignores "chcp 1251", so the paths here are ASCII.
class WindowsShellTest : public ::testing::Test {
 protected:
  void WriteScript(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    files.WriteFileAtomic(path, Utf8ToWindows1251(text));
  }
  bool Exists(const std::string& name) { return files.FileExists(temp / name); }

  TempFolder temp{"torv_shell"};
  WindowsFileSystem files;
  WindowsShell shell;
};

TEST_F(WindowsShellTest, ScriptDeletesChangesFolderWaitsAndStartsTheNext) {
  files.CreateDirectories(temp / "Work");
  files.WriteFileAtomic(temp / "Work\\TORV_AE_install.7z", "archive");
  WriteScript(
      temp / "Work\\cmdupdate.cmd",
      {"chcp 1251", "del cmdupdate.cmd", "cd ..\\", "echo waiting> waiting.flag", ":wait",
       "if not exist ready.flag goto wait", "del Work\\TORV_AE_install.7z", "start cmdrun.cmd", "exit"});
  WriteScript(temp / "cmdrun.cmd", {"echo started> started.flag", "exit"});

  ASSERT_TRUE(shell.Open("", temp / "Work\\cmdupdate.cmd", "", temp / "Work", ShowCommand::kNormal));
  // The flag lands in the parent folder: "cd" worked.
  EXPECT_TRUE(Eventually([&] { return Exists("waiting.flag"); }));
  Sleep(500);
  EXPECT_TRUE(Exists("Work\\TORV_AE_install.7z")) << "the script did not wait";
  EXPECT_FALSE(Exists("started.flag"));

  files.WriteFileAtomic(temp / "ready.flag", "");
  EXPECT_TRUE(Eventually([&] { return Exists("started.flag"); }));
  EXPECT_FALSE(Exists("Work\\TORV_AE_install.7z"));
  // Wine's cmd keeps its script open, so the script's own deletion lands
  // when it ends; Windows' cmd deletes it at once.
  EXPECT_TRUE(Eventually([&] { return !Exists("Work\\cmdupdate.cmd"); }));
  EXPECT_TRUE(Eventually([&] {
    try {
      return files.ReadFile(temp / "started.flag") == "started\r\n";
    } catch (const PlatformError&) {
      return false;  // still being written
    }
  }));
}

// A document type whose only verb is "show", as a PDF reader may register
// "Read": its command copies the document beside itself.
void RegisterShowOnlyType() {
  const auto set = [](const wchar_t* key, const std::wstring& value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key, nullptr, REG_SZ, value.c_str(),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  };
  set(L".torvnotes", L"torvnotes.document");
  set(L"torvnotes.document\\shell", L"show");
  set(L"torvnotes.document\\shell\\show\\command",
      L"C:\\windows\\system32\\cmd.exe /c copy \"%1\" \"%1.shown\"");
}

TEST_F(WindowsShellTest, DocumentOpensWithItsTypesDefaultVerb) {
  RegisterShowOnlyType();
  files.WriteFileAtomic(temp / "notes.torvnotes", "notes");
  EXPECT_FALSE(shell.Open("open", temp / "notes.torvnotes", "", "", ShowCommand::kNormal));
  EXPECT_TRUE(shell.Open("", temp / "notes.torvnotes", "", "", ShowCommand::kNormal));
  EXPECT_TRUE(Eventually([&] { return Exists("notes.torvnotes.shown"); }));
}

TEST_F(WindowsShellTest, NothingToStart) {
  EXPECT_FALSE(shell.Open("", temp / "nothing.cmd", "", temp.Path(), ShowCommand::kHidden));
}

}  // namespace
}  // namespace torv::platform::windows
