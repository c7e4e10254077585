#include "downloads/model_package.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "downloads/server_address.h"

namespace torv::downloads {
namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

class CommaLocale : public platform::Locale {
 public:
  std::string FormatShortDate(const platform::Date&) const override { return {}; }
  std::optional<platform::Date> ParseShortDate(const std::string&) const override { return std::nullopt; }
  std::string DecimalSeparator() const override { return ","; }
};

// The window during a transfer: what the bar and the counter showed at each
// turn of the event loop.
class RecordingView : public platform::CommandView {
 public:
  struct Turn {
    int position;
    std::string counter;
  };
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int value) override { position = value; }
  void SetPanelText(int panel, const std::string& text) override {
    if (panel == 2) counter = text;
  }
  void SetPanelWidth(int, int) override {}
  void EnableCommands(bool) override {}
  void StartUnpackTimer() override {}
  void StopUnpackTimer() override {}
  void ProcessPendingEvents() override { turns.push_back({position, counter}); }

  int position = 0;
  std::string counter;
  std::vector<Turn> turns;
};

// A loopback or LAN transfer reads a few kilobytes at a time: showing each
// read, or each hundredth of the bar, and turning the event loop for it (a
// repaint each) costs a fast transfer more than the transfer itself.
TEST(SockGetCallBack, ShowsTheProgressEvery50MillisecondsNotAtEveryRead) {
  const CommaLocale locale;
  RecordingView view;
  ModelTransfer transfer;
  transfer.remoteSize = 2048LL * kMegabyte;
  const auto start = std::chrono::steady_clock::now();
  for (int read = 0; read < 2048 * 64; ++read) SockGetCallBack(transfer, locale, view, 16384);
  const auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(transfer.receivedBytes, 2147483648.0);
  // The first read, the last, and a turn for each 50 ms the loop took.
  EXPECT_LE(view.turns.size(), 3u + static_cast<std::size_t>(elapsed / std::chrono::milliseconds(50)));
  EXPECT_EQ(view.turns.front().counter, "0,02");  // the first read is shown at once
  EXPECT_EQ(view.turns.back().position, 2048);    // and so is the last
  EXPECT_EQ(view.turns.back().counter, "2048");
}

// A slow line still moves the counter, and the window still handles input,
// though the bar stands still for a while.
TEST(SockGetCallBack, ShowsTheProgressAtLeastEvery50Milliseconds) {
  const CommaLocale locale;
  RecordingView view;
  ModelTransfer transfer;
  transfer.remoteSize = 100 * kMegabyte;
  SockGetCallBack(transfer, locale, view, 10486);
  SockGetCallBack(transfer, locale, view, 10486);
  ASSERT_EQ(view.turns.size(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  SockGetCallBack(transfer, locale, view, 10486);

  ASSERT_EQ(view.turns.size(), 2u);
  EXPECT_EQ(view.turns[1].counter, "0,03");
  EXPECT_EQ(view.turns[1].position, 0);
}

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
