#include "downloads/update_check.h"

#include <gtest/gtest.h>

#include "downloads/manual_update.h"
#include "platform/posix/simulation.h"
#include "platform/short_date_picture.h"
#include "tests/downloads/update_site.h"
#include "tests/fixtures/recorded_shell.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"

namespace torv::downloads {
namespace {
using namespace std::string_literals;
using fixtures::Workstation;
using testing::PublishSigned;
using testing::PublishStatus;
using testing::Servers;

constexpr char kInstaller[] = "C:\\ТОРВ AutoCAD Installer\\";

using RecordingShell = fixtures::RecordedShell;

// A user whose short date format is the American one.
struct AmericanLocale : platform::Locale {
  platform::ShortDatePicture picture{"M/d/yyyy"};
  std::string FormatShortDate(const platform::Date& date) const override { return picture.Format(date); }
  std::optional<platform::Date> ParseShortDate(const std::string& text) const override {
    return picture.Parse(text);
  }
  std::string DecimalSeparator() const override { return "."; }
};

const std::string kUpdateScript =
    "del TORV_AutoCAD_Installer.exe\r\n"
    "if not exist TORV_AutoCAD_Installer.exe goto unpack\r\n"
    "timeout /t 1 /nobreak >nul\r\n"
    "del TORV_AutoCAD_Installer.exe\r\n"
    "if not exist TORV_AutoCAD_Installer.exe goto unpack\r\n"
    "timeout /t 2 /nobreak >nul\r\n"
    "del TORV_AutoCAD_Installer.exe\r\n"
    "if not exist TORV_AutoCAD_Installer.exe goto unpack\r\n"
    "timeout /t 4 /nobreak >nul\r\n"
    "del TORV_AutoCAD_Installer.exe\r\n"
    "if not exist TORV_AutoCAD_Installer.exe goto unpack\r\n"
    "timeout /t 8 /nobreak >nul\r\n"
    "del TORV_AutoCAD_Installer.exe\r\n"
    "if not exist TORV_AutoCAD_Installer.exe goto unpack\r\n"
    "timeout /t 16 /nobreak >nul\r\n"
    "del TORV_AutoCAD_Installer.exe\r\n"
    "if not exist TORV_AutoCAD_Installer.exe goto unpack\r\n"
    "timeout /t 32 /nobreak >nul\r\n"
    "del TORV_AutoCAD_Installer.exe\r\n"
    "if exist TORV_AutoCAD_Installer.exe exit\r\n"
    ":unpack\r\n"
    "cd 7z\\\r\n"
    "7zG.exe x -r ..\\TORV_AE_install.7z -o..\\ -y\r\n"
    "cd ..\\\r\n"
    "del TORV_AE_install.7z\r\n"
    "start cmdrun.cmd\r\n"
    "exit\r\n";

class UpdateCheckTest : public ::testing::Test {
 protected:
  UpdateCheckTest() {
    workstation_.InstallProductData();
    workstation_.WriteFile(kInstaller + "test-ca.pem"s, Servers().CaPem());
  }

  void WriteConfig(const std::string& localDate, const std::string& more = "",
                   const std::string& server = Servers().nginx.Server()) {
    workstation_.WriteConfigIni("[Update]\r\n" +
                                (localDate.empty() ? "" : "local_date=" + localDate + "\r\n") + more +
                                "[Download]\r\nServer=" + server + "\r\nCaBundle=test-ca.pem\r\n");
  }
  void PublishUpdate() {
    PublishSigned("/ftp/autocad/TORV_AE_install.7z", "archive");
    PublishSigned("/ftp/autocad/7z/7zG.exe", "new 7zG.exe");
    PublishSigned("/ftp/autocad/7z/7z.dll", "new 7z.dll");
  }
  UpdateCheckResult Run(platform::Locale* locale = nullptr) {
    settingsIni_ = std::make_unique<settings::IniFile>(*services_.files, kInstaller + "config.ini"s);
    const UpdateServices services{
        *services_.files, shell_,     *services_.clock, locale ? *locale : *services_.locale, user_,
        *network_,        *verifier_, kInstaller};
    return RunUpdateCheck(services, {localDate_, remoteDate_, settingsIni_, download_},
                          [this](const std::string& text) { edit3_.push_back(text); });
  }
  std::string Read(const std::string& name) { return workstation_.ReadFile(kInstaller + name); }
  bool Exists(const std::string& name) { return workstation_.Exists(kInstaller + name); }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& box : user_.messages) texts.push_back(box.text);
    return texts;
  }
  // Temporary downloads left behind in the installer's folder or in "7z".
  std::vector<std::string> Leftovers() {
    std::vector<std::string> found;
    for (const auto& folder : {""s, "7z\\"s}) {
      for (const auto& entry : services_.files->List(kInstaller + folder)) {
        if (entry.name.ends_with(".new") || entry.name.ends_with(".sig"))
          found.push_back(folder + entry.name);
      }
    }
    return found;
  }

  Workstation workstation_;
  std::unique_ptr<platform::SystemServices> machine_ =
      platform::posix::CreateSimulatedServices(workstation_.Simulation());
  platform::Services services_ = machine_->Bind();
  std::unique_ptr<platform::Network> network_ = platform::CreateNetwork();
  std::unique_ptr<platform::SignatureVerifier> verifier_ = platform::CreateSignatureVerifier();
  RecordingShell shell_;
  fixtures::ScriptedUser user_;
  platform::Date localDate_, remoteDate_;
  std::unique_ptr<settings::IniFile> settingsIni_;
  DownloadState download_;
  std::vector<std::string> edit3_;
};

TEST_F(UpdateCheckTest, EqualDatesShowTheDateAndRunNoUpdate) {
  WriteConfig("15.03.2024");
  PublishStatus("15.03.2024");

  EXPECT_FALSE(Run().terminateRequested);

  EXPECT_EQ(edit3_, std::vector<std::string>{"Дата обновления: 15.03.2024"});
  EXPECT_TRUE(user_.messages.empty());
  EXPECT_EQ(Read("data\\status_up.ini"), "[Update]\r\ndate_global=15.03.2024\r\n");
  EXPECT_EQ(localDate_, (platform::Date{2024, 3, 15}));
  EXPECT_EQ(remoteDate_, (platform::Date{2024, 3, 15}));
  EXPECT_EQ(settingsIni_->Path(), kInstaller + "data\\status_up.ini"s);
  EXPECT_TRUE(shell_.calls.empty());
  EXPECT_FALSE(Exists("cmdupdate.cmd"));
}

TEST_F(UpdateCheckTest, FirstStartStoresTheDefaultDateWithoutShowingIt) {
  WriteConfig("");
  PublishStatus("09.09.1999");

  EXPECT_FALSE(Run().terminateRequested);

  EXPECT_TRUE(edit3_.empty());
  EXPECT_NE(Read("config.ini").find("[Update]\r\nlocal_date=09.09.1999\r\n"), std::string::npos);
  EXPECT_EQ(localDate_, (platform::Date{1999, 9, 9}));
  EXPECT_TRUE(user_.messages.empty());
}

TEST_F(UpdateCheckTest, LaterPublishedDateStartsTheVerifiedUpdate) {
  WriteConfig("14.03.2024");
  PublishStatus("15.03.2024");
  PublishUpdate();

  EXPECT_TRUE(Run().terminateRequested);

  EXPECT_TRUE(user_.messages.empty()) << Texts()[0];
  EXPECT_EQ(Read("TORV_AE_install.7z"), "archive");
  EXPECT_EQ(Read("7z\\7zG.exe"), "new 7zG.exe");
  EXPECT_EQ(Read("7z\\7z.dll"), "new 7z.dll");
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_EQ(Read("cmdrun.cmd"), "del cmdupdate.cmd\r\nstart TORV_AutoCAD_Installer.exe\r\nexit\r\n");
  EXPECT_EQ(Read("cmdupdate.cmd"), kUpdateScript);
  ASSERT_EQ(shell_.calls.size(), 1u);
  EXPECT_EQ(shell_.calls[0].target, kInstaller + "cmdupdate.cmd"s);
  EXPECT_EQ(shell_.calls[0].parameters, "");
  EXPECT_EQ(shell_.calls[0].directory, kInstaller);
  EXPECT_EQ(shell_.calls[0].verb, "");  // the default verb, in a normal window
  EXPECT_EQ(shell_.calls[0].show, platform::ShowCommand::kNormal);
  EXPECT_EQ(settingsIni_->Path(), kInstaller + "config.ini"s);
  EXPECT_NE(Read("config.ini").find("local_date=" + testing::TodayText() + "\r\n"), std::string::npos);
}

TEST_F(UpdateCheckTest, UnreachableServerLeavesAnEmptyStatusFileAndNamesIt) {
  WriteConfig("14.03.2024", "", "localhost:" + std::to_string(testing::FreePort()));
  workstation_.WriteFile(kInstaller + "data\\status_up.ini"s, "[Update]\r\ndate_global=15.03.2024\r\n");

  EXPECT_FALSE(Run().terminateRequested);

  EXPECT_EQ(Read("data\\status_up.ini"), "");
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Проверьте наличие подключения к интернету и даты последнего обновления в файле:\r\n"
                         "C:\\ТОРВ AutoCAD Installer\\data\\status_up.ini"});
  EXPECT_EQ(settingsIni_->Path(), kInstaller + "data\\status_up.ini"s);
}

TEST_F(UpdateCheckTest, DatesReadInTheUsersFormOrAsTheMakersAndOtherwiseStopTheCheck) {
  struct Case {
    std::string localDate, dateGlobal;
    std::vector<std::string> messages;
  } cases[] = {
      {"3/15/2024", "15.03.2024", {}},
      {"15.03.2024", "3/15/2024", {}},
      {"2024-03-15",
       "15.03.2024",
       {"Не удалось распознать дату обновления «2024-03-15» в файле:\r\nC:\\ТОРВ AutoCAD "
        "Installer\\config.ini"}},
      {"09.09.1999",
       "15/03/2024",
       {"Не удалось распознать дату обновления «15/03/2024» в файле:\r\n"
        "C:\\ТОРВ AutoCAD Installer\\data\\status_up.ini"}},
  };
  AmericanLocale american;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.localDate + " " + c.dateGlobal);
    user_.messages.clear();
    WriteConfig(c.localDate);
    PublishStatus(c.dateGlobal);

    EXPECT_FALSE(Run(&american).terminateRequested);

    EXPECT_EQ(Texts(), c.messages);
    EXPECT_TRUE(shell_.calls.empty());
  }
}

TEST_F(UpdateCheckTest, TamperedOrUnsignedFileStartsNothingAndChangesNothing) {
  struct Case {
    std::string uri;
    bool removeSignature;
    std::string message;
  } cases[] = {
      {"/ftp/autocad/TORV_AE_install.7z", false,
       "Обновление не установлено: файл не прошёл проверку подписи:\r\n"
       "C:\\ТОРВ AutoCAD Installer\\TORV_AE_install.7z"},
      {"/ftp/autocad/7z/7zG.exe", false,
       "Обновление не установлено: файл не прошёл проверку подписи:\r\nC:\\ТОРВ AutoCAD "
       "Installer\\7z\\7zG.exe"},
      {"/ftp/autocad/7z/7z.dll", false,
       "Обновление не установлено: файл не прошёл проверку подписи:\r\nC:\\ТОРВ AutoCAD "
       "Installer\\7z\\7z.dll"},
      {"/ftp/autocad/7z/7z.dll", true,
       "Обновление не установлено: на сервере нет подписи файла:\r\nC:\\ТОРВ AutoCAD Installer\\7z\\7z.dll"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    user_.messages.clear();
    WriteConfig("14.03.2024");
    workstation_.WriteFile(kInstaller + "7z\\7zG.exe"s, "old 7zG.exe");
    workstation_.WriteFile(kInstaller + "7z\\7z.dll"s, "old 7z.dll");
    PublishStatus("15.03.2024");
    PublishUpdate();
    const auto published = Servers().nginx.Root() / c.uri.substr(1);
    if (c.removeSignature) {
      std::filesystem::remove(published.string() + ".sig");
    } else {
      Servers().Publish(c.uri, testing::ReadHostFile(published) + "!");
    }

    EXPECT_FALSE(Run().terminateRequested);

    EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(shell_.calls.empty());
    EXPECT_NE(Read("config.ini").find("local_date=14.03.2024\r\n"), std::string::npos);
    EXPECT_EQ(Read("7z\\7zG.exe"), "old 7zG.exe");
    EXPECT_EQ(Read("7z\\7z.dll"), "old 7z.dll");
    EXPECT_FALSE(Exists("TORV_AE_install.7z"));
    EXPECT_FALSE(Exists("cmdupdate.cmd"));
    EXPECT_FALSE(Exists("cmdrun.cmd"));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

TEST_F(UpdateCheckTest, KeySettingReplacesTheShippedKey) {
  testing::TempFolder keys;
  testing::RunCommand({TORV_SOURCE_DIR "/tools/sign-update.sh", "keygen",
                       (keys.Path() / "maker.pem").string(), (keys.Path() / "maker-public.pem").string()});
  workstation_.WriteFile(kInstaller + "keys\\maker.pem"s,
                         testing::ReadHostFile(keys.Path() / "maker-public.pem"));
  PublishStatus("15.03.2024");
  PublishUpdate();

  // Files signed with the shipped test key no longer pass.
  WriteConfig("14.03.2024", "PublicKey=keys\\maker.pem\r\n");
  EXPECT_FALSE(Run().terminateRequested);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"Обновление не установлено: файл не прошёл проверку подписи:\r\n"
                                     "C:\\ТОРВ AutoCAD Installer\\TORV_AE_install.7z"});

  // Files signed with the maker's own key do.
  for (const char* uri :
       {"/ftp/autocad/TORV_AE_install.7z", "/ftp/autocad/7z/7zG.exe", "/ftp/autocad/7z/7z.dll"})
    PublishSigned(uri, "signed by the maker", (keys.Path() / "maker.pem").string());
  WriteConfig("14.03.2024", "PublicKey=keys\\maker.pem\r\n");
  EXPECT_TRUE(Run().terminateRequested);
  EXPECT_EQ(Read("7z\\7z.dll"), "signed by the maker");

  // Without any key nothing is fetched as trusted.
  user_.messages.clear();
  WriteConfig("14.03.2024", "PublicKey=keys\\absent.pem\r\n");
  EXPECT_FALSE(Run().terminateRequested);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_TRUE(
      user_.messages[0].text.starts_with("Обновление не установлено: нет ключа проверки обновлений:\r\n"));
  EXPECT_NE(user_.messages[0].text.find("C:\\ТОРВ AutoCAD Installer\\keys\\absent.pem"), std::string::npos);
}

TEST_F(UpdateCheckTest, ManualUpdateHandsTheArchiveAddressToTheBrowser) {
  OpenManualUpdate(shell_, "torv-autocad.ru:8443");
  ASSERT_EQ(shell_.calls.size(), 1u);
  EXPECT_EQ(shell_.calls[0].target, "https://torv-autocad.ru:8443/ftp/autocad/TORV_AE_install.7z");
  EXPECT_EQ(shell_.calls[0].verb, "");  // the default verb, hidden
  EXPECT_EQ(shell_.calls[0].show, platform::ShowCommand::kHidden);
}

}  // namespace
}  // namespace torv::downloads
