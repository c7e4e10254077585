#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/windows/wide_buffer.h"
#include "platform/windows_path.h"
#include "tests/windows/windows_test_support.h"

namespace torv::platform::windows {
namespace {

using windows_testing::ErrorOf;
using windows_testing::TempFolder;

std::string FullPathName(const std::string& path) {
  const std::wstring wide = ToWide(path);
  return ToUtf8(ReadWideBuffer(
      [&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); }));
}

// The POSIX face reads paths with windows_path::Absolute; Windows with
// GetFullPathNameW. They must agree, names of dots included.
TEST(FullPathTest, AbsoluteAnswersAsGetFullPathNameW) {
  TempFolder temp("full path");
  WindowsFileSystem files;
  files.SetCurrentDirectory(temp.Path());
  const char* const paths[] = {
      "C:\\a\\...\\b",
      "C:\\...\\...\\x",
      "C:\\...",
      "C:\\a\\...",
      "C:\\a\\....\\b",
      "C:\\a\\...\\",
      "C:\\a\\. .\\b",
      "C:\\a\\.. \\b",
      "C:\\a\\ ..\\b",
      "C:\\a\\...\\..\\b",
      "C:\\a\\b...\\c",
      "C:\\a\\.....",
      "C:\\a\\..\\..\\b",
      "C:\\dir.\\x.txt",
      "C:\\a\\name. . ",
      "C:\\a\\keep. \\",
      "C:\\a//b\\\\c",
      "...\\x",
      "..\\..\\x",
      ".\\x\\.\\y",
      "\\root.txt",
      "Папка с пробелом ",
      "C:\\a\\...\\...\\...\\b\\",
      // Network shares: nothing resolves above the share.
      "\\\\srv\\share\\a\\..\\..\\b",
      "//srv/share/a/",
      "\\\\srv\\share\\name. ",
      "\\\\srv\\share\\a\\.\\b\\",
  };
  for (const char* path : paths)
    EXPECT_EQ(windows_path::Absolute(path, temp.Path()), FullPathName(path)) << path;
}

// What lies above C:\ (the Wine prefix's folder) is out of reach of every
// name of dots, as it is on Windows.
TEST(FullPathTest, NothingResolvesAboveTheDriveRoot) {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr) GTEST_SKIP() << "not under Wine";
  std::string outside = std::string("Z:") + prefix + "\\torv-outside.txt";
  for (auto& c : outside) {
    if (c == '/') c = '\\';
  }
  WindowsFileSystem files;
  files.WriteFileAtomic(outside, "host");
  for (const char* path : {"C:\\...\\torv-outside.txt", "C:\\Windows\\...\\...\\torv-outside.txt"}) {
    EXPECT_FALSE(files.FileExists(path)) << path;
    EXPECT_NE(ErrorOf([&] { files.DeleteFile(path); }), "no error") << path;
  }
  EXPECT_EQ(files.ReadFile(outside), "host");
  files.DeleteFile(outside);
}

}  // namespace
}  // namespace torv::platform::windows
