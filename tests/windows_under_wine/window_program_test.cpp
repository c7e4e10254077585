// The window, TORV_AutoCAD_Installer.exe of the Windows installer folder
// (Qt's MinGW build on its "windows" platform), run by Wine on a display of
// its own and driven as a user drives it: xdotool clicks at the window's
// fixed layout and answers the boxes with keys. Judged through the
// databases, the menu file, the install log and screenshots, which stay in
// the cross build folder (wine-screenshots/). Then the setup: installed and
// uninstalled silently. Started by scripts/run-wine-tests.sh, which names
// the prefix, the display, the builds and the servers in the environment.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "tests/console/program_run.h"
#include "tests/downloads/host_command.h"
#include "tests/downloads/host_files.h"
#include "tests/downloads/model_archive.h"
#include "tests/downloads/update_site.h"
#include "tests/fixtures/workstation.h"
#include "tests/windows_under_wine/prefix_workstation.h"
#include "tests/windows_under_wine/stage_environment.h"
#include "tests/windows_under_wine/stand_in_tables.h"

extern char** environ;

namespace torv::window_under_wine {
namespace {

namespace fs = std::filesystem;
using console::fixture::Lines;
using console::fixture::Result;
using console::fixture::RunProcess;
using downloads::testing::ReadHostFile;
using downloads::testing::WriteHostFile;
using wine_stage::ReadTables;
using wine_stage::Stage;
using wine_stage::TableRows;
using namespace std::chrono_literals;

// ASCII: Wine's odbc32 and cmd fail on Cyrillic host paths.
const std::string kInstaller = "C:\\TORV AutoCAD Installer\\";
const std::string kTitle = "ТОРВ AutoCAD Installer";

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    environment[text.substr(0, text.find('='))] = text.substr(text.find('=') + 1);
  }
  return environment;
}

// A window on the display, with its place and size.
struct Window {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};

class WindowUnderWineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    machine_ = new wine_stage::PrefixWorkstation(kInstaller);
    // The installer folder as the build lays it out; the workstation's own
    // payload (the stand-in databases) stays.
    const fs::path folder = Stage("TORV_TEST_INSTALLER_FOLDER");
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const fs::path relative = fs::relative(entry.path(), folder);
      const std::string name = relative.string();
      if (!entry.is_regular_file() || name.ends_with(".mdb") || name == "config.ini") continue;
      fs::create_directories((Host(kInstaller) / relative).parent_path());
      fs::copy_file(entry.path(), Host(kInstaller) / relative, fs::copy_options::overwrite_existing);
    }
    fs::create_directories(Screenshots());
  }
  static void TearDownTestSuite() { delete machine_; }
  void TearDown() override { EndWine(); }

  static fs::path Screenshots() { return Stage("TORV_TEST_SCREENSHOTS"); }
  static fs::path Host(const std::string& windowsPath) { return machine_->Native(windowsPath); }
  static std::string Profile() { return machine_->Folders().userProfile; }
  static std::string Support() {
    return Profile() + "\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0\\rus\\Support\\";
  }
  static std::string Catalogs() { return Profile() + "\\Documents\\Acade 2018\\AeData\\ru-RU\\Catalogs\\"; }
  static std::string InstallLog() {
    return Profile() + "\\AppData\\Local\\ТОРВ AutoCAD Installer\\install.log";
  }

  // config.ini: the stage's nginx (its authority is in the prefix's root
  // store), the tests' update key, the Access stand-in's driver; no update
  // due unless the installed data is older than the server's.
  static void WriteConfig(const fs::path& folder, const std::string& localDate = "15.03.2024") {
    WriteHostFile(folder / "update-key.pem", ReadHostFile(downloads::testing::kTestPublicKey));
    WriteHostFile(folder / "config.ini",
                  "[Update]\r\nlocal_date=" + localDate +
                      "\r\nPublicKey=update-key.pem\r\n[Download]\r\nServer=" + Stage("TORV_TEST_HOST") +
                      ":" + Stage("TORV_TEST_SYSTEM_HTTPS_PORT") + "\r\n[Database]\r\nDriver=SQLite3\r\n");
    WriteHostFile(fs::path(Stage("TORV_TEST_SITE_ROOT")) / "ftp" / "autocad" / "status_up.ini",
                  "[Update]\r\ndate_global=15.03.2024\r\n");
  }

  // A command run to its end, in the root folder.
  Result Run(const Lines& command) {
    return RunProcess(command, Environment(), machine_->Root(), machine_->Root());
  }
  std::string Output(const Lines& command) {
    std::string text;
    for (const std::string& line : Run(command).out) text += line + "\n";
    return text;
  }

  // Starts a program under Wine in 'folder' without waiting for it.
  void StartWine(const fs::path& folder, const std::string& program) {
    const std::string command = "cd '" + folder.string() + "' && exec wine '" + program + "'";
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    ASSERT_EQ(posix_spawnp(&wine_, "sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  }
  void EndWine() {
    Run({"wineserver", "-k"});
    if (wine_ > 0) {
      waitpid(wine_, nullptr, 0);
      wine_ = 0;
    }
  }

  // The visible windows titled with the program's name: the main window and
  // the boxes.
  std::vector<Window> Windows() {
    std::vector<Window> windows;
    std::istringstream ids(Output({"xdotool", "search", "--onlyvisible", "--name", "^" + kTitle + "$"}));
    for (std::string id; std::getline(ids, id);) {
      Window window{id};
      std::istringstream shell(Output({"xdotool", "getwindowgeometry", "--shell", id}));
      for (std::string line; std::getline(shell, line);) {
        const std::string key = line.substr(0, line.find('='));
        const int value = std::atoi(line.substr(line.find('=') + 1).c_str());
        if (key == "X") window.x = value;
        if (key == "Y") window.y = value;
        if (key == "WIDTH") window.width = value;
        if (key == "HEIGHT") window.height = value;
      }
      windows.push_back(window);
    }
    return windows;
  }
  std::optional<Window> Find(const std::function<bool(const Window&)>& matches,
                             std::chrono::seconds timeout = 60s) {
    for (const auto end = std::chrono::steady_clock::now() + timeout;
         std::chrono::steady_clock::now() < end;) {
      for (const Window& window : Windows())
        if (matches(window)) return window;
      std::this_thread::sleep_for(200ms);
    }
    return std::nullopt;
  }
  bool IsShown(const std::string& id) {
    for (const Window& window : Windows())
      if (window.id == id) return true;
    return false;
  }
  static bool IsMain(const Window& window) { return window.width == 682; }
  static bool IsBox(const Window& window) { return window.width != 682; }

  void Screenshot(const std::string& name) {
    // Qt paints a moment after the window maps.
    std::this_thread::sleep_for(700ms);
    const Result shot = Run({"import", "-window", "root", (Screenshots() / (name + ".png")).string()});
    EXPECT_EQ(shot.status, 0) << shot.errors;
  }
  // A click at a point of the main window's fixed layout.
  void Click(const Window& main, int x, int y) {
    Run({"xdotool", "mousemove", std::to_string(main.x + x), std::to_string(main.y + y), "click", "1"});
  }
  void Key(const Window& window, const std::string& key) {
    Run({"xdotool", "key", "--window", window.id, key});
  }

  // Answers every box with Enter (its default button), a screenshot of each,
  // until 'done' holds; the boxes' count.
  int AnswerBoxesUntil(const std::string& name, const std::function<bool()>& done) {
    int boxes = 0;
    for (const auto end = std::chrono::steady_clock::now() + 180s; std::chrono::steady_clock::now() < end;) {
      if (const auto box = Find(IsBox, 2s)) {
        Screenshot(name + "-box" + std::to_string(++boxes));
        Key(*box, "Return");
        // Gone before the next one is looked for.
        for (int tries = 0; tries < 50 && IsShown(box->id); ++tries) std::this_thread::sleep_for(100ms);
      } else if (done()) {
        return boxes;
      }
    }
    ADD_FAILURE() << name << ": still not done after 3 minutes";
    return boxes;
  }
  static std::string Log() { return ReadHostFile(Host(InstallLog())); }
  static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }

  // Starts the window in the installer's folder and waits for it; the boxes
  // of the start are answered first.
  Window StartWindow(const std::string& name) {
    StartWine(Host(kInstaller), "TORV_AutoCAD_Installer.exe");
    std::optional<Window> main;
    AnswerBoxesUntil(name, [&] { return (main = Find(IsMain, 1s)).has_value(); });
    if (!main) throw std::runtime_error("the main window did not appear");
    Screenshot(name);
    return *main;
  }

  static wine_stage::PrefixWorkstation* machine_;
  pid_t wine_ = 0;
};

wine_stage::PrefixWorkstation* WindowUnderWineTest::machine_ = nullptr;

// Points of the fixed layout, from the main window's top left corner.
constexpr int kAllRightX = 339, kAllRightY = 289;  // ">>"
constexpr int kInstallX = 84, kInstallY = 641;     // "Установить базу"
constexpr int kClearX = 243, kClearY = 641;        // "Очистить"
constexpr int kMainMenuX = 49, kMainMenuY = 9;     // "Главное меню"
constexpr int kModelsX = 17, kModelsY = 610;  // "скачать 3D модели для Autodesk Inventor (~2.5 гб)"

TEST_F(WindowUnderWineTest, FirstStartThenAllGroupsInstalledThenClearedThenTheFootprintTable) {
  WriteConfig(Host(kInstaller));
  const std::string menuFile = Support() + "ACE_IEC_MENU.DAT";
  const std::string menu = machine_->ReadFile(menuFile);
  const TableRows catalog = ReadTables(Host(Catalogs() + "default_cat.mdb"));
  const TableRows footprints = ReadTables(Host(Catalogs() + "footprint_lookup.mdb"));

  // The first start finds AutoCAD Electrical 2018 and its catalog, at the
  // window's designed place.
  const Window main = StartWindow("01-first-start");
  // The start's box is in the install log with its answer.
  EXPECT_TRUE(Logged("Сообщение: Подключение базы выполнено успешно\r\nОтвет: ОК\r\n")) << Log();

  Click(main, kAllRightX, kAllRightY);
  Screenshot("02-all-groups-chosen");

  Click(main, kInstallX, kInstallY);
  AnswerBoxesUntil("03-install", [] { return Logged("Установка базы успешно завершена"); });
  Screenshot("04-installed");
  EXPECT_NE(machine_->ReadFile(menuFile).find("ТОРВ|IMAGES\\torv.png|$S=M400"), std::string::npos);
  const TableRows installed = ReadTables(Host(Catalogs() + "default_cat.mdb"));
  EXPECT_NE(installed, catalog);
  EXPECT_EQ(installed.at("CB").size(), catalog.at("CB").size() + 2);

  Click(main, kClearX, kClearY);
  AnswerBoxesUntil("05-clear", [] { return Logged("Удаление завершено успешно"); });
  Screenshot("06-cleared");
  EXPECT_EQ(machine_->ReadFile(menuFile), menu);
  EXPECT_EQ(ReadTables(Host(Catalogs() + "default_cat.mdb")).at("CB"), catalog.at("CB"));

  // "Главное меню", then its first item.
  Click(main, kMainMenuX, kMainMenuY);
  Screenshot("07-main-menu");
  Run({"xdotool", "key", "Down", "Return"});
  AnswerBoxesUntil("08-footprint-table",
                   [&] { return ReadTables(Host(Catalogs() + "footprint_lookup.mdb")) != footprints; });
  Screenshot("09-footprint-table-filled");
}

// The 3D step after the installation: the archive from the stage's FTP
// service, unpacked by Wine's cmd and the bridge to the host's 7-Zip.
TEST_F(WindowUnderWineTest, TheModelsOfTheCheckBoxAreDownloadedAndUnpacked) {
  const std::string models = "C:\\users\\Public\\Documents\\Autodesk\\Inventor Electrical Library 2019\\";
  const std::string marker = models + "CB\\ТОРВ\\ВА-ТОРВ-250.ipt";
  constexpr std::size_t kMarkerSize = 1843712;
  // No override of the free space on Windows: the prefix's C: must have it.
  struct statvfs drive {};
  ASSERT_EQ(statvfs(Host("C:\\").c_str(), &drive), 0);
  ASSERT_GT(static_cast<std::uintmax_t>(drive.f_bavail) * drive.f_frsize, 5079115718u)
      << "the 3D step needs 4.73 GiB free on drive C:, the Wine prefix in " << Stage("WINEPREFIX");
  WriteConfig(Host(kInstaller));
  downloads::testing::WriteModelArchive(
      fs::path(Stage("TORV_TEST_FTP_ROOT")) / "autocad" / "3D.7z",
      {{"CB/ТОРВ/ВА-ТОРВ-250.ipt", std::string(kMarkerSize, 'M')}, {"MS/ТОРВ/КМ-ТОРВ-25.ipt", "x"}});

  const Window main = StartWindow("11-models-start");
  Click(main, kAllRightX, kAllRightY);
  Click(main, kModelsX, kModelsY);
  Screenshot("12-models-checked");
  Click(main, kInstallX, kInstallY);
  AnswerBoxesUntil("13-models", [&] {
    return fs::exists(Host(marker)) && fs::file_size(Host(marker)) == kMarkerSize &&
           Logged("Распаковка завершена успешно!");
  });
  Screenshot("14-models-unpacked");
  EXPECT_EQ(machine_->ReadFile(models + "MS\\ТОРВ\\КМ-ТОРВ-25.ipt"), "x");
}

// A signed update across two starts: the first start fetches the release
// (the same window again, with a data file), starts the update scripts and
// ends; Wine's cmd and the bridge unpack it, put it in place and start it;
// that start finishes the update and shows the window.
TEST_F(WindowUnderWineTest, ASignedUpdateIsInstalledAcrossTwoStarts) {
  WriteConfig(Host(kInstaller), "14.03.2024");
  const fs::path build = Stage("TORV_TEST_WINDOWS_BUILD");
  const fs::path archive = machine_->Root() / "TORV_AE_install.7z";
  downloads::testing::WriteModelArchive(
      archive, {{"TORV_AutoCAD_Installer.exe", ReadHostFile(Host(kInstaller + "TORV_AutoCAD_Installer.exe"))},
                {"data/update-marker.txt", "15.03.2024"}});
  downloads::testing::PublishRelease(fs::path(Stage("TORV_TEST_SITE_ROOT")), "2024-03-15",
                                     {{"TORV_AE_install.7z", ReadHostFile(archive)},
                                      {"7z/7zG.exe", ReadHostFile(build / "tests/windows/7zG.exe")},
                                      {"7z/7z.dll", "7-Zip's library"}});

  StartWine(Host(kInstaller), "TORV_AutoCAD_Installer.exe");
  const auto updated = [] {
    return fs::exists(Host(kInstaller + "data\\update-marker.txt")) &&
           !fs::exists(Host(kInstaller + "cmdupdate.cmd")) &&
           ReadHostFile(Host(kInstaller + "config.ini")).find("local_date=15.03.2024") != std::string::npos;
  };
  std::optional<Window> main;
  AnswerBoxesUntil("15-update", [&] { return updated() && (main = Find(IsMain, 1s)).has_value(); });
  ASSERT_TRUE(main) << "the updated program showed no window";
  Screenshot("16-updated");
  EXPECT_EQ(ReadHostFile(Host(kInstaller + "data\\update-marker.txt")), "15.03.2024");
  EXPECT_FALSE(fs::exists(Host(kInstaller + "TORV_AE_install.7z")));
}

// The setup as a deployment tool runs it: silently, per user.
TEST_F(WindowUnderWineTest, TheSetupInstallsSilentlyAndTheUninstallerLeavesNothingOfIt) {
  const std::string installed = Profile() + "\\AppData\\Local\\Programs\\TORV AutoCAD Installer\\";
  const std::string shortcut =
      Profile() + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\ТОРВ AutoCAD Installer.lnk";
  const std::string userData = Profile() + "\\AppData\\Local\\ТОРВ AutoCAD Installer\\";
  const std::string ca = Stage("TORV_TEST_SIGNING_CA");
  const std::string setup = Stage("TORV_TEST_SETUP");
  EXPECT_EQ(Run({"osslsigncode", "verify", "-CAfile", ca, "-in", setup}).status, 0) << setup;

  const Result install = Run({"wine", setup, "/S"});
  ASSERT_EQ(install.status, 0) << install.errors;
  for (const char* program : {"TORV_AutoCAD_Installer.exe", "torv-installer.exe", "uninstall.exe"}) {
    EXPECT_TRUE(fs::exists(Host(installed + program))) << program;
    EXPECT_EQ(
        Run({"osslsigncode", "verify", "-CAfile", ca, "-in", Host(installed + program).string()}).status, 0)
        << program << " is not signed";
  }
  EXPECT_TRUE(fs::exists(Host(shortcut)));
  EXPECT_TRUE(fs::exists(Host(installed + "platforms\\qwindows.dll")));

  // The installed program starts against the loopback server.
  WriteConfig(Host(installed));
  StartWine(Host(installed), "TORV_AutoCAD_Installer.exe");
  std::optional<Window> main;
  AnswerBoxesUntil("10-installed-program", [&] { return (main = Find(IsMain, 1s)).has_value(); });
  ASSERT_TRUE(main) << "the installed program showed no window";
  Screenshot("10-installed-program");
  EndWine();
  // What the program wrote in its folder goes with it; the user's data stays.
  WriteHostFile(Host(installed + "лог.txt"), "connection test");
  WriteHostFile(Host(installed + "TORV_AE_install.7z"), "update leftover");
  WriteHostFile(Host(userData + "backup-marker.txt"), "the user's");

  // The uninstaller copies itself to the temporary folder and ends at once;
  // the copy removes the folder.
  ASSERT_EQ(Run({"wine", Host(installed + "uninstall.exe").string(), "/S"}).status, 0);
  for (const auto end = std::chrono::steady_clock::now() + 60s;
       fs::exists(Host(installed)) && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(200ms);
  Run({"wineserver", "-w"});
  EXPECT_FALSE(fs::exists(Host(installed)));
  EXPECT_FALSE(fs::exists(Host(shortcut)));
  EXPECT_NE(Run({"wine", "reg", "query",
                 "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TORV AutoCAD Installer"})
                .status,
            0);
  EXPECT_EQ(ReadHostFile(Host(userData + "backup-marker.txt")), "the user's");
}

}  // namespace
}  // namespace torv::window_under_wine
