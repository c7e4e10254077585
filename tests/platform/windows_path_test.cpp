/*
 * Checks how paths are made absolute and how they split into folder and file name. The current
 * directory is passed in, and it supplies the folder, or just the drive for a path such as
 * \root.txt. Paths that name a network share, or a drive without a folder, throw PlatformError
 * with the path in the message.
 */
#include "platform/windows_path.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace torv::platform::windows_path {
namespace {

struct AbsoluteCase {
  const char* path;
  const char* currentDirectory;
  const char* expected;
};

TEST(WindowsPathTest, AbsoluteResolvesAsGetFullPathName) {
  const AbsoluteCase cases[] = {
      {"file.txt", "C:\\inst\\", "C:\\inst\\file.txt"},
      {"data\\IMAGES\\", "C:\\inst\\", "C:\\inst\\data\\IMAGES\\"},
      {"a b", "C:\\inst", "C:\\inst\\a b"},
      {"..\\x.txt", "C:\\a\\b\\", "C:\\a\\x.txt"},
      {"..\\..\\..\\x", "C:\\a\\", "C:\\x"},
      {"C:\\a\\..\\", "D:\\", "C:\\"},
      {".\\x\\.\\y", "D:\\w\\", "D:\\w\\x\\y"},
      {"c:/a/b/c.txt", "D:\\", "C:\\a\\b\\c.txt"},
      {"C:\\a//b\\\\c", "D:\\", "C:\\a\\b\\c"},
      {"\\root.txt", "D:\\w\\", "D:\\root.txt"},
      {"C:\\a\\name. . ", "D:\\", "C:\\a\\name"},
      {"C:\\a\\Папка  ", "D:\\", "C:\\a\\Папка"},
      {"C:\\a\\keep. \\", "D:\\", "C:\\a\\keep. \\"},
      {"C:\\dir.\\x.txt", "D:\\", "C:\\dir\\x.txt"},
      {"C:\\dir.\\", "D:\\", "C:\\dir\\"},
      {"C:\\", "D:\\", "C:\\"},
      {"", "C:\\inst\\", "C:\\inst\\"},
      // Names of dots, as Wine's GetFullPathNameW answers: a folder name
      // loses one final period even when that leaves "..", which stays a
      // name; a later ".." still takes it away.
      {"C:\\a\\...\\b", "D:\\", "C:\\a\\..\\b"},
      {"C:\\...\\...\\x", "D:\\", "C:\\..\\..\\x"},
      {"C:\\a\\...\\", "D:\\", "C:\\a\\..\\"},
      {"C:\\a\\....\\b", "D:\\", "C:\\a\\...\\b"},
      {"C:\\a\\...\\..\\b", "D:\\", "C:\\a\\b"},
      {"...\\x", "C:\\windows\\", "C:\\windows\\..\\x"},
      {"C:\\a\\b...\\c", "D:\\", "C:\\a\\b..\\c"},
      {"C:\\a\\. .\\b", "D:\\", "C:\\a\\. \\b"},
      {"C:\\a\\ ..\\b", "D:\\", "C:\\a\\ .\\b"},
      {"C:\\a\\.. \\b", "D:\\", "C:\\a\\.. \\b"},
      {"C:\\a\\.....", "D:\\", "C:\\a\\"},
      {"C:\\...", "D:\\", "C:\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Absolute(c.path, c.currentDirectory), c.expected) << c.path << " in " << c.currentDirectory;
  }
}

TEST(WindowsPathTest, AbsoluteRefusesPathsWithoutDriveFolder) {
  try {
    Absolute("\\\\server\\share\\x", "C:\\");
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Сетевые пути не поддерживаются: \\\\server\\share\\x");
  }
  try {
    Absolute("C:x.txt", "D:\\");
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Путь на диске без указания папки не поддерживается: C:x.txt");
  }
}

TEST(WindowsPathTest, FolderAndFileName) {
  // Folder keeps its final backslash, so folder and file name joined give the path again.
  EXPECT_EQ(Folder("C:\\a\\b.txt"), "C:\\a\\");
  EXPECT_EQ(FileName("C:\\a\\b.txt"), "b.txt");
  EXPECT_EQ(Folder("b.txt"), "");
  EXPECT_EQ(FileName("C:\\a\\"), "");
}

}  // namespace
}  // namespace torv::platform::windows_path
