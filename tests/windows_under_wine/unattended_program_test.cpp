// torv-installer.exe, the MinGW build of the unattended program, run by Wine
// on a workstation in the Wine stage's throwaway prefix: the user's profile
// as Wine makes it, AutoCAD Electrical's folders, its catalog and footprint
// databases (the Access stand-in, reached through Wine's odbc32 and the
// host's SQLite3 driver), its icon menu, and the installer's folder with
// data, 7-Zip (the bridge to the host's 7zz) and config.ini. The download
// server is the stage's nginx whose authority is in the prefix's root store;
// the 3D models come from the stage's FTP service. Started by
// scripts/run-wine-tests.sh, which names the prefix, the cross build and
// the servers in the environment.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/console/program_run.h"
#include "tests/downloads/model_archive.h"
#include "tests/downloads/update_site.h"
#include "tests/fixtures/workstation.h"
#include "tests/windows/connection_settings.h"
#include "tests/windows_under_wine/prefix_workstation.h"
#include "tests/windows_under_wine/stage_environment.h"
#include "tests/windows_under_wine/stand_in_tables.h"

extern char** environ;

namespace torv::console {
namespace {

using namespace fixture;
using downloads::testing::ReadHostFile;
using downloads::testing::WriteHostFile;
using wine_stage::ReadTables;
using wine_stage::Stage;
using wine_stage::TableRows;
using wine_stage::WineUser;

const std::string kInstaller = "C:\\TORV AutoCAD Installer\\";
const std::string kModels = "C:\\users\\Public\\Documents\\Autodesk\\Inventor Electrical Library 2019\\";
// The marker of a complete unpack and its size, as data\product.json names them.
const std::string kMarker = "CB/ТОРВ/ВА-ТОРВ-250.ipt";
constexpr std::size_t kMarkerSize = 1843712;
constexpr std::uintmax_t kModelsFreeSpace = 5079115718;

// What a run printed, for a failure's message.
std::string Shown(const Result& result) {
  std::string text;
  for (const std::string& line : result.out) text += line + "\n";
  return text + result.errors;
}

// The workstation is built once, since every program start costs Wine
// seconds; each test sets config.ini and the site as it needs them.
class UnattendedUnderWineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // ASCII: Wine's odbc32 does not hand a Cyrillic path to the host's
    // driver intact, and Wine's cmd ignores chcp 1251.
    machine_ = new wine_stage::PrefixWorkstation(kInstaller);
    const fs::path build = Stage("TORV_TEST_WINDOWS_BUILD");
    const std::initializer_list<std::pair<const char*, const char*>> programs = {
        {"console/torv-installer.exe", "torv-installer.exe"},
        {"tests/windows/7zG.exe", "7z\\7zG.exe"},
        {"tests/windows/torv_old_installer.exe", "TORV_AutoCAD_Installer.exe"}};
    for (const auto& [built, name] : programs)
      machine_->WriteFile(kInstaller + name, ReadHostFile(build / built));
    machine_->WriteFile(kInstaller + "7z\\7z.dll", "7-Zip's library");
    machine_->WriteFile(kInstaller + "update-key.pem", ReadHostFile(downloads::testing::kTestPublicKey));
  }
  static void TearDownTestSuite() { delete machine_; }

  // config.ini: the stage's nginx, trusted through the prefix's root store;
  // the update key of the tests; the Access stand-in's driver.
  void WriteConfig(const std::string& localDate) {
    machine_->WriteConfigIni(
        "[Update]\r\nlocal_date=" + localDate +
        "\r\nPublicKey=update-key.pem\r\n[Download]\r\nServer=" + Stage("TORV_TEST_HOST") + ":" +
        Stage("TORV_TEST_SYSTEM_HTTPS_PORT") + "\r\n[Database]\r\nDriver=SQLite3\r\n");
  }
  void PublishStatus(const std::string& date) {
    WriteHostFile(Site() / "status_up.ini", "[Update]\r\ndate_global=" + date + "\r\n");
  }
  // Where nginx serves /ftp/autocad/.
  static fs::path Site() { return fs::path(Stage("TORV_TEST_SITE_ROOT")) / "ftp" / "autocad"; }

  // torv-installer.exe started by Wine from its folder, as a deployment tool
  // would start it.
  Result Run(const Lines& arguments) {
    Lines command = {Host(kInstaller + "torv-installer.exe").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunWine(command);
  }
  // A program under Wine, in the installer's folder.
  Result RunWine(const Lines& arguments) {
    Lines command = {"wine"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::map<std::string, std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text = *variable;
      environment[text.substr(0, text.find('='))] = text.substr(text.find('=') + 1);
    }
    return RunProcess(command, environment, Host(kInstaller), machine_->Root());
  }
  static fs::path Host(const std::string& windowsPath) { return machine_->Native(windowsPath); }
  std::string Read(const std::string& windowsPath) { return machine_->ReadFile(windowsPath); }
  bool Exists(const std::string& windowsPath) { return machine_->Exists(windowsPath); }

  static std::string Support() {
    return machine_->Folders().userProfile +
           "\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0\\rus\\Support\\";
  }
  static std::string Catalogs() {
    return machine_->Folders().userProfile + "\\Documents\\Acade 2018\\AeData\\ru-RU\\Catalogs\\";
  }

  static wine_stage::PrefixWorkstation* machine_;
};

wine_stage::PrefixWorkstation* UnattendedUnderWineTest::machine_ = nullptr;

TEST_F(UnattendedUnderWineTest, InstallAllThenRemoveAllLeavesTheCatalogAndTheMenuAsTheyWere) {
  WriteConfig("15.03.2024");
  PublishStatus("15.03.2024");
  const std::string menuFile = Support() + "ACE_IEC_MENU.DAT";
  const std::string menu = Read(menuFile);
  const TableRows catalog = ReadTables(Host(Catalogs() + "default_cat.mdb"));
  const TableRows footprints = ReadTables(Host(Catalogs() + "footprint_lookup.mdb"));

  const Result installed = Run({"install", "all"});

  EXPECT_EQ(installed.status, 0) << Shown(installed);
  EXPECT_TRUE(Printed(installed, "Сообщение: Подключение базы выполнено успешно"));
  EXPECT_TRUE(Printed(installed, "Сообщение: Установка базы успешно завершена"));
  EXPECT_TRUE(Printed(installed, "  таблица CB: удалено строк 0, добавлено 2"));
  EXPECT_TRUE(Printed(installed, "  таблица PNEU-VAC: удалено строк 0, добавлено 1"));
  EXPECT_TRUE(Printed(installed, "  строк в таблице габаритных чертежей: 2"));
  EXPECT_TRUE(Printed(installed, "  изменён файл меню: " + menuFile));
  EXPECT_NE(Read(menuFile).find("ТОРВ|IMAGES\\torv.png|$S=M400"), std::string::npos);
  EXPECT_TRUE(Exists(Support() + "Images\\torv.png"));
  EXPECT_NE(ReadTables(Host(Catalogs() + "default_cat.mdb")), catalog);

  const Result removed = Run({"remove", "all", "--yes"});

  EXPECT_EQ(removed.status, 0) << Shown(removed);
  EXPECT_TRUE(Printed(removed, "Будет удалено:"));
  EXPECT_TRUE(Printed(removed, "Сообщение: Удаление завершено успешно"));
  EXPECT_TRUE(Printed(removed, "  таблица CB: удалено строк 2, добавлено 0"));
  // SQLite keeps freed pages and counts its changes in the file's header,
  // so the stand-in's files come back row for row, not byte for byte.
  // The installation adds the two tables of the pneumatic groups that the
  // catalog lacked; the removal leaves them, empty.
  TableRows withPneumatics = catalog;
  withPneumatics["PNEU-GAU"];
  withPneumatics["PNEU-VAC"];
  EXPECT_EQ(ReadTables(Host(Catalogs() + "default_cat.mdb")), withPneumatics);
  EXPECT_EQ(ReadTables(Host(Catalogs() + "footprint_lookup.mdb")), footprints);
  EXPECT_EQ(Read(menuFile), menu);
  EXPECT_FALSE(Exists(Support() + "Images\\torv.png"));
}

TEST_F(UnattendedUnderWineTest, ModelsFromTheFtpServiceAreUnpackedByWinesCmdAndTheBridge) {
  // No override of the free space on Windows: the prefix's C: must have it.
  struct statvfs drive {};
  ASSERT_EQ(statvfs(Host("C:\\").c_str(), &drive), 0);
  ASSERT_GT(static_cast<std::uintmax_t>(drive.f_bavail) * drive.f_frsize, kModelsFreeSpace)
      << "the 3D step needs 4.73 GiB free on drive C:, the Wine prefix in " << Stage("WINEPREFIX");
  WriteConfig("15.03.2024");
  PublishStatus("15.03.2024");
  downloads::testing::WriteModelArchive(
      fs::path(Stage("TORV_TEST_FTP_ROOT")) / "autocad" / "3D.7z",
      {{kMarker, std::string(kMarkerSize, 'M')}, {"MS/ТОРВ/КМ-ТОРВ-25.ipt", "x"}});

  const Result installed = Run({"install", "CB", "--models", "--model-folder", kModels, "--delete-archive",
                                "--unpack-timeout", "120"});

  EXPECT_EQ(installed.status, 0) << Shown(installed);
  const auto question = std::find(installed.out.begin(), installed.out.end(),
                                  "Вопрос: Удалить загруженный архив с 3д моделями?");
  ASSERT_NE(question, installed.out.end()) << Shown(installed);
  EXPECT_EQ(*(question + 1), "  Ответ: Да (--delete-archive)");
  EXPECT_EQ(*(question + 2), "Сообщение: Распаковка завершена успешно!");
  EXPECT_EQ(*(question + 3), "Проверка распаковки: файл-маркер 3D моделей на месте, распаковка полная.");
  EXPECT_EQ(Read(kModels + "CB\\ТОРВ\\ВА-ТОРВ-250.ipt").size(), kMarkerSize);
  EXPECT_EQ(Read(kModels + "MS\\ТОРВ\\КМ-ТОРВ-25.ipt"), "x");
  EXPECT_FALSE(Exists(kModels + "3D.7z"));

  const Result removed = Run({"remove", "all", "--yes"});
  EXPECT_EQ(removed.status, 0) << Shown(removed);
  EXPECT_FALSE(Exists(kModels + "CB\\ТОРВ"));
}

TEST_F(UnattendedUnderWineTest, ProxyNamedInTheUsersInternetSettingsCarriesTheUpdateCheck) {
  WriteConfig("15.03.2024");
  PublishStatus("15.03.2024");
  const std::string key = std::string("HKCU\\") + windows_testing::kConnectionsKey;
  std::string hex;
  for (const std::uint8_t byte :
       windows_testing::ConnectionSettingsNaming("127.0.0.1:" + Stage("TORV_TEST_PROXY_PORT"))) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  ASSERT_EQ(RunWine({"reg", "add", key, "/v", windows_testing::kConnectionSettingsValue, "/t", "REG_BINARY",
                     "/d", hex, "/f"})
                .status,
            0);

  const Result checked = Run({"test-connection"});

  RunWine({"reg", "delete", key, "/v", windows_testing::kConnectionSettingsValue, "/f"});
  EXPECT_EQ(checked.status, 0) << Shown(checked);
  EXPECT_EQ(checked.errors.find("Проверьте наличие подключения к интернету"), std::string::npos)
      << Shown(checked);
  const std::string log = ReadHostFile(Stage("TORV_TEST_PROXY_LOG"));
  EXPECT_NE(log.find("CONNECT " + Stage("TORV_TEST_HOST") + ":" + Stage("TORV_TEST_SYSTEM_HTTPS_PORT")),
            std::string::npos)
      << log;
}

// The release of 15.03.2024: the new installer in the archive, and 7-Zip
// as the installer's folder has it.
void PublishRelease(const fs::path& scratch) {
  const fs::path build = Stage("TORV_TEST_WINDOWS_BUILD");
  const fs::path archive = scratch / "TORV_AE_install.7z";
  downloads::testing::WriteModelArchive(
      archive,
      {{"TORV_AutoCAD_Installer.exe", ReadHostFile(build / "tests/windows/torv_new_installer.exe")}});
  downloads::testing::PublishRelease(fs::path(Stage("TORV_TEST_SITE_ROOT")), "2024-03-15",
                                     {{"TORV_AE_install.7z", ReadHostFile(archive)},
                                      {"7z/7zG.exe", ReadHostFile(build / "tests/windows/7zG.exe")},
                                      {"7z/7z.dll", "7-Zip's library"}});
}

TEST_F(UnattendedUnderWineTest, UpdateCheckRefusesATamperedReleaseAndStartsASignedOneOnlyWhenAllowed) {
  const std::string sevenZip = Read(kInstaller + "7z\\7zG.exe");
  WriteConfig("14.03.2024");
  PublishStatus("15.03.2024");
  PublishRelease(machine_->Root());
  // One byte changed after signing, the size kept.
  std::string changed = ReadHostFile(Site() / "7z" / "7zG.exe");
  changed[changed.size() / 2] ^= 1;
  WriteHostFile(Site() / "7z" / "7zG.exe", changed);

  const Result tampered = Run({"test-connection", "--allow-update"});

  EXPECT_EQ(tampered.status, 0) << Shown(tampered);
  EXPECT_TRUE(
      Printed(tampered, "Ошибка: Обновление не установлено: файл не совпадает с манифестом обновления:"));
  EXPECT_TRUE(Printed(tampered, "  " + kInstaller + "7z\\7zG.exe"));
  EXPECT_EQ(Read(kInstaller + "7z\\7zG.exe"), sevenZip);
  EXPECT_FALSE(Exists(kInstaller + "cmdupdate.cmd"));
  EXPECT_FALSE(Exists(kInstaller + "TORV_AE_install.7z"));

  PublishRelease(machine_->Root());
  const Result reported = Run({"test-connection"});

  EXPECT_EQ(reported.status, 0) << Shown(reported);
  EXPECT_TRUE(Printed(reported,
                      "Доступно обновление программы и данных. Оно не установлено: для установки добавьте "
                      "--allow-update."));
  EXPECT_FALSE(Exists(kInstaller + "cmdupdate.cmd"));

  const Result started = Run({"test-connection", "--allow-update"});

  EXPECT_EQ(started.status, 4) << Shown(started);
  EXPECT_TRUE(
      Printed(started,
              "Запущено обновление программы, команда не выполнена. Повторите её после обновления: оно "
              "установлено, когда в папке программы больше нет cmdupdate.cmd."));
  // The scripts, run by Wine's cmd, unpack with the bridge and move the new
  // installer into place; the console's update starts no program.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Exists(kInstaller + "cmdupdate.cmd") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_FALSE(Exists(kInstaller + "cmdupdate.cmd"));
  EXPECT_EQ(
      Read(kInstaller + "TORV_AutoCAD_Installer.exe"),
      ReadHostFile(fs::path(Stage("TORV_TEST_WINDOWS_BUILD")) / "tests/windows/torv_new_installer.exe"));
  EXPECT_TRUE(Exists(kInstaller + "update-installed.txt"));
  EXPECT_FALSE(Exists(kInstaller + "started.txt"));

  // The next run finishes the update, the one after it is a normal run.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const Result next = Run({"test-connection", "--allow-update"});
    EXPECT_EQ(next.status, 0) << Shown(next);
    EXPECT_FALSE(Printed(next,
                         "Запущено обновление программы, команда не выполнена. Повторите её после "
                         "обновления: оно установлено, когда в папке программы больше нет cmdupdate.cmd."));
    EXPECT_NE(Read(kInstaller + "config.ini").find("local_date=15.03.2024\r\n"), std::string::npos);
    for (const char* leftover : {"update-installed.txt", "update-manifest.txt", "TORV_AE_install.7z",
                                 "TORV_AutoCAD_Installer.exe.old", "cmdrun.cmd"})
      EXPECT_FALSE(Exists(kInstaller + leftover)) << leftover;
  }
}

}  // namespace
}  // namespace torv::console
