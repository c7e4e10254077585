// The 3D archive from servers that lie, refuse, cut off or trickle: the
// step says why on a line of its own, and the archive kept from before
// stays as it was.
#include <gtest/gtest.h>

#include <chrono>

#include "downloads/model_package.h"
#include "tests/downloads/ftp_server.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/recorded_progress.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/shown_choices.h"
#include "tests/fixtures/workstation.h"

namespace torv::downloads {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

constexpr char kFolder[] = "C:\\Модели\\";
const std::string kInstaller(fixtures::Workstation::kInstallerDirectory);
constexpr char kFailed[] =
    "Не удалось скачать 3D модели. Проверьте подключение к интернету и повторите установку.\r\n";

class ModelDownloadTest : public ::testing::Test {
 protected:
  ModelDownloadTest() {
    machine_.InstallProductData();
    machine_.WriteFile(kFolder + "3D.7z"s, "kept from before");
  }
  platform::posix::SimulationOptions Simulation() const {
    auto options = machine_.Simulation();
    options.environment["TORV_FREE_SPACE"] = "C=99999999999";
    return options;
  }
  // One 3D step against the FTP server of 'server'; the messages it showed.
  Lines Step(const testing::FtpServer& server) {
    const ModelPackageContext context{.files = services_.files,
                                      .disks = services_.disks,
                                      .processes = services_.processes,
                                      .shell = services_.shell,
                                      .locale = services_.locale,
                                      .dialogs = user_,
                                      .network = services_.network,
                                      .executableDirectory = kInstaller,
                                      .downloadServer = server.Address(),
                                      .bounds = bounds_};
    RunModelPackage(context, choices_, progress_);
    Lines texts;
    for (const auto& box : user_.messages) texts.push_back(box.text);
    return texts;
  }
  // Nothing was unpacked or left, and the archive from before is as it was.
  void ExpectNothingChanged() {
    EXPECT_EQ(machine_.ReadFile(kFolder + "3D.7z"s), "kept from before");
    EXPECT_FALSE(machine_.Exists(kFolder + "3D.7z.part"s));
    EXPECT_FALSE(machine_.Exists(kInstaller + "unpack.cmd"));
    EXPECT_FALSE(progress_.unpackTimerRunning);
  }

  fixtures::Workstation machine_;
  fixtures::ScriptedUser user_;
  fixtures::BoundServices bound_{Simulation(), user_};
  platform::Services& services_ = bound_.Services();
  fixtures::ShownChoices choices_ = [] {
    fixtures::ShownChoices wanted;
    wanted.modelsWanted = true;
    wanted.modelFolder = kFolder;
    return wanted;
  }();
  fixtures::RecordedProgress progress_;
  DownloadBounds bounds_;
};

// (A server that sends more than SIZE is cut at SIZE by libcurl itself; the
// step's own cap is for WinINet.)
TEST_F(ModelDownloadTest, WhatTheServerGetsWrongIsSaidAndNothingIsReplaced) {
  const struct Case {
    const char* name;
    testing::FtpLies lies;
    bool published;
    std::string message;
  } cases[] = {
      {"refused login", {.refuseLogin = true}, true, kFailed + "Сервер отказал во входе.\r\nftp://"s},
      {"no such file", {.announcedSize = 5000}, false, kFailed + "Файл не найден на сервере."s},
      {"cut short",
       {.announcedSize = 8000},
       true,
       kFailed + "Соединение прервано.\r\nПолучено 5000 из 8000 байт."s},
      {"more than the free space",
       {.announcedSize = 100LL << 30},
       true,
       "Недостаточно места на диске для установки 3D моделей! Необходимо 4,73 Гб свободного пространства."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user_.messages.clear();
    const testing::FtpServer server({}, 0, c.lies);
    if (c.published) server.Publish("autocad/3D.7z", std::string(5000, 'm'));

    const Lines texts = Step(server);

    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with(c.message)) << texts[0];
    if (c.lies.refuseLogin) {
      EXPECT_TRUE(texts[0].ends_with(server.Address() + ":2121/autocad/3D.7z"));
    }
    ExpectNothingChanged();
  }
}

// A server that sends more than it announced: the step takes SIZE bytes and
// no more, whatever follows on the connection.
TEST_F(ModelDownloadTest, NoMoreThanTheAnnouncedSizeIsTaken) {
  const testing::FtpServer server({}, 0, {.announcedSize = 3000});
  server.Publish("autocad/3D.7z", std::string(5000, 'm'));

  const Lines texts = Step(server);

  for (const auto& text : texts) ADD_FAILURE() << text;
  EXPECT_EQ(machine_.ReadFile(kFolder + "3D.7z"s), std::string(3000, 'm'));
}

// A server that sends just fast enough never to stall still ends the step
// at 'transferBase' + SIZE at the minimum rate (shortened here).
TEST_F(ModelDownloadTest, ATricklingServerEndsTheStepWithinItsBound) {
  bounds_.transferBase = std::chrono::seconds(2);
  const testing::FtpServer server({}, 2000);
  server.Publish("autocad/3D.7z", std::string(65536, 'm'));  // a second at the minimum rate
  const auto start = std::chrono::steady_clock::now();

  const Lines texts = Step(server);

  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2 + 1 + 2));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].starts_with(kFailed + "Сервер не отвечает.\r\nАрхив передаётся слишком медленно."s))
      << texts[0];
  ExpectNothingChanged();
}

}  // namespace
}  // namespace torv::downloads
