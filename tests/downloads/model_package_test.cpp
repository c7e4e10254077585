#include "downloads/model_package.h"

#include <gtest/gtest.h>

#include "downloads/server_address.h"

namespace torv::downloads {
namespace {

TEST(MegabytesText, TwoDecimalsHalvesToEvenNoTrailingZerosLocaleSeparator) {
  const struct {
    double megabytes;
    const char* comma;
  } cases[] = {
      {0, "0"},
      {1.5, "1,5"},
      {3.0, "3"},
      {2.25, "2,25"},
      {0.125, "0,12"},
      {0.375, "0,38"},
      {1.999, "2"},
      {1.004, "1"},
      {2384.19, "2384,19"},
      {-1.0 / 1048576, "0"},
      {4843.994, "4843,99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.megabytes);
    EXPECT_EQ(MegabytesText(c.megabytes, ","), c.comma);
  }
  EXPECT_EQ(MegabytesText(1.5, "."), "1.5");
}

TEST(UnpackScript, ThreeLinesWithCrLfInWindows1251) {
  EXPECT_EQ(UnpackScript("D:\\Модели\\3D.7z", "D:\\Модели\\"),
            "chcp 1251\r\ncd 7z\r\n7zG.exe x -r \"D:\\\xCC\xEE\xE4\xE5\xEB\xE8\\3D.7z\" "
            "-o\"D:\\\xCC\xEE\xE4\xE5\xEB\xE8\\\" -y\r\n");
}

TEST(SafeInScript, RefusesWhatWouldChangeTheCommand) {
  EXPECT_TRUE(SafeInScript("C:\\Users\\Public\\Documents\\Autodesk\\Inventor 2019\\Электрика\\3D.7z"));
  for (const char* hostile : {"D:\\a\" & del /q C:\\x\\", "D:\\%PATH%\\", "D:\\a\r\nstart x\\", "D:\\a\nb\\",
                              "D:\\日本\\", "D:\\a\xff\\"}) {
    SCOPED_TRACE(hostile);
    EXPECT_FALSE(SafeInScript(hostile));
  }
}

TEST(DriveRootOf, TheVolumeWhoseFreeSpaceCounts) {
  const std::pair<std::string, std::string> cases[] = {
      {"D:\\Inventor\\Модели\\", "D:\\"},
      {"e:\\models\\", "E:\\"},
      {"\\\\server\\Библиотеки\\Inventor\\", "\\\\server\\Библиотеки\\"},
      {"\\\\server\\share", "\\\\server\\share\\"},
      {"\\\\server\\", ""},
      {"Модели\\", ""},
      {"C:models\\", ""},
  };
  for (const auto& [folder, root] : cases) EXPECT_EQ(DriveRootOf(folder), root) << folder;
}

TEST(ServerHost, PortOfTheHttpsSettingIsDropped) {
  EXPECT_EQ(ServerHost("torv-autocad.ru"), "torv-autocad.ru");
  EXPECT_EQ(ServerHost("localhost:8443"), "localhost");
  EXPECT_EQ(ServerHost("[::1]:8443"), "[::1]");
  EXPECT_EQ(ServerHost("::1"), "[::1]");
}

}  // namespace
}  // namespace torv::downloads
