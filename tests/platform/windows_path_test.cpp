/*
 * Checks the textual handling of Windows paths: making a path absolute against a given current
 * directory, refusing forms that cannot be resolved, and splitting a path into folder and file
 * name. Inputs and results are plain strings, so no file or drive has to exist.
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
      // Network shares: nothing goes above the share.
      {"\\\\srv\\share\\a\\..\\..\\b", "C:\\", "\\\\srv\\share\\b"},
      {"//srv/share/a/", "C:\\", "\\\\srv\\share\\a\\"},
      {"x.txt", "\\\\srv\\share\\w\\", "\\\\srv\\share\\w\\x.txt"},
      {"\\root.txt", "\\\\srv\\share\\w\\", "\\\\srv\\share\\root.txt"},
      {"\\\\srv\\share\\name. ", "C:\\", "\\\\srv\\share\\name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Absolute(c.path, c.currentDirectory), c.expected) << c.path << " in " << c.currentDirectory;
  }
}

TEST(WindowsPathTest, AbsoluteRefusesPathsWithoutDriveFolder) {
  for (const char* path : {"\\\\server", "\\\\server\\", "\\\\?\\C:\\x", "\\\\.\\pipe\\x"}) {
    try {
      Absolute(path, "C:\\");
      FAIL() << "no error for " << path;
    } catch (const PlatformError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("Сетевой путь без имени сервера и общей папки не поддерживается: ") + path);
    }
  }
  try {
    // "C:x.txt" means the current folder of drive C:, which a current directory on D: cannot
    // supply.
    Absolute("C:x.txt", "D:\\");
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Путь на диске без указания папки не поддерживается: C:x.txt");
  }
}

// The folder keeps its final backslash, so folder and file name joined give the path again.
// Without a backslash the folder is empty; after a final one the file name is.
TEST(WindowsPathTest, FolderAndFileName) {
  EXPECT_EQ(Folder("C:\\a\\b.txt"), "C:\\a\\");
  EXPECT_EQ(FileName("C:\\a\\b.txt"), "b.txt");
  EXPECT_EQ(Folder("b.txt"), "");
  EXPECT_EQ(FileName("C:\\a\\"), "");
}

}  // namespace
}  // namespace torv::platform::windows_path
