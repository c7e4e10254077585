// torv-installer as a deployment tool runs it: a process on a simulated
// workstation, judged by what it prints, its exit status and what it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/named_process.h"
#include "tests/fixtures/workstation.h"

namespace torv::console {
namespace {

namespace fs = std::filesystem;
using fixtures::Workstation;
using Lines = std::vector<std::string>;

const std::string kInstaller(Workstation::kInstallerDirectory);
const std::string kCatalogs = "C:\\Users\\Инженер\\Documents\\Acade 2018\\AeData\\ru-RU\\Catalogs\\";
const std::string kCatalog = kCatalogs + "default_cat.mdb";
const std::string kFootprints = kCatalogs + "footprint_lookup.mdb";
const std::string kSupport =
    "C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0\\rus\\Support\\";
const std::string kMenuFile = kSupport + "ACE_IEC_MENU.DAT";
const std::string kLocalData = "C:\\Users\\Инженер\\AppData\\Local\\ТОРВ AutoCAD Installer\\";
const std::string kOffline =
    "Ошибка: Проверьте наличие подключения к интернету и даты последнего обновления в файле:";

struct Result {
  int status = -1;
  Lines out;  // standard output, line by line
  std::string errors;
};

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string ReadHost(const fs::path& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

class ConsoleProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    machine_.BuildDemoMachine();
    program_ = machine_.Native(kInstaller + "torv-installer");
    fs::copy_file(TORV_CONSOLE_PROGRAM, program_);
    environment_ = machine_.Simulation().environment;
    environment_["TORV_DRIVES"] = machine_.DrivesRoot().string();
  }

  // Runs the program from its folder, as a deployment tool would.
  Result Run(const Lines& arguments) {
    const fs::path out = machine_.Root() / "out.txt";
    const fs::path errors = machine_.Root() / "errors.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, program_.parent_path().c_str());
    std::vector<std::string> texts = {program_.string()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (const auto& [name, value] : environment_) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Result result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = SplitLines(ReadHost(out));
    result.errors = ReadHost(errors);
    return result;
  }

  // The bytes of the files a catalog command changes.
  Lines TargetFiles() const {
    return {machine_.ReadFile(kCatalog), machine_.ReadFile(kFootprints), machine_.ReadFile(kMenuFile)};
  }
  bool Printed(const Result& result, const std::string& line) const {
    return std::find(result.out.begin(), result.out.end(), line) != result.out.end();
  }

  Workstation machine_;
  fs::path program_;
  std::map<std::string, std::string> environment_;
};

TEST_F(ConsoleProgramTest, InstallsTheChosenGroupsAndReportsWhatItDid) {
  const Result result = Run({"install", "CB,trms"});

  EXPECT_EQ(result.status, 0) << result.errors;
  ASSERT_GE(result.out.size(), 8u);
  EXPECT_EQ(result.out[0], kOffline);
  EXPECT_EQ(result.out[1], "  " + kInstaller + "data\\status_up.ini");
  EXPECT_EQ(result.out[2], "Сообщение: Подключение базы выполнено успешно");
  EXPECT_EQ(result.out[3], "Сообщение: Установка базы успешно завершена");
  EXPECT_EQ(result.out[4], "Итог (Установка):");
  EXPECT_EQ(result.out[5], "  таблица CB: удалено строк 0, добавлено 2");
  EXPECT_EQ(result.out[6], "  таблица TRMS: удалено строк 0, добавлено 1");
  EXPECT_TRUE(Printed(result, "  строк в таблице габаритных чертежей: 2"));
  EXPECT_TRUE(Printed(result, "  изменён файл меню: " + kMenuFile));
  EXPECT_NE(machine_.ReadFile(kMenuFile).find("ТОРВ|IMAGES\\torv.png|$S=M400"), std::string::npos);
  EXPECT_TRUE(machine_.Exists(kSupport + "Images\\torv.png"));
  // Progress goes to the error stream, as lines when it is not a terminal.
  EXPECT_NE(result.errors.find("Выполнено 2 из 2\n"), std::string::npos);
  // The install log holds the same record.
  EXPECT_NE(machine_.ReadFile(kLocalData + "install.log").find("Группы: CB, TRMS\r\n"), std::string::npos);
}

TEST_F(ConsoleProgramTest, ACommandLineItCannotRunIsAUsageError) {
  const std::vector<std::pair<Lines, std::string>> cases = {
      {{}, "Не задана команда."},
      {{"install"}, "Укажите группы кодами таблиц (например CB,DS) или all."},
      {{"install", "CB,XX"}, "Неизвестная группа: XX."},
      {{"remove", "all", "--frobnicate"}, "Неизвестный параметр: --frobnicate"},
      {{"install", "all", "--acad-version", "2020"}, "--acad-version: 2016, 2017, 2018 или 2019, а не 2020"},
      {{"restore"}, "Укажите резервную копию: restore ИМЯ (список даёт команда backups)."},
  };
  for (const auto& [arguments, message] : cases) {
    const Result result = Run(arguments);
    EXPECT_EQ(result.status, 2) << message;
    EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
  }
  EXPECT_FALSE(machine_.Exists(kLocalData));

  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Printed(help, "Коды завершения:"));
  EXPECT_TRUE(Printed(help, "  torv-installer restore \"2024-03-15 14-30-05\""));
}

TEST_F(ConsoleProgramTest, ACommandThatNeedsADialogStopsWithNothingWritten) {
  fs::remove(machine_.Native(kMenuFile));
  machine_.WriteFile(kSupport + "ACE_NFPA_MENU.DAT", "***MENU\r\n**M0\r\nD5W\r\nNFPA\r\n");
  const std::string catalog = machine_.ReadFile(kCatalog);

  const Result result = Run({"install", "all"});

  EXPECT_EQ(result.status, 3);
  EXPECT_TRUE(Printed(result, "Ошибка: Файл меню AutoCAD не найден."));
  EXPECT_TRUE(Printed(result, "  (" + kMenuFile + ")"));
  EXPECT_TRUE(Printed(result, "  Задайте файл вручную."));
  EXPECT_EQ(result.out.back(),
            "Команда остановлена, ничего не изменено: нужен выбор в окне — файл меню AutoCAD Electrical "
            "(--menu ФАЙЛ).");
  EXPECT_EQ(machine_.ReadFile(kCatalog), catalog);
  EXPECT_FALSE(machine_.Exists(kLocalData + "backups"));

  const Result given = Run({"install", "all", "--menu", kSupport + "ACE_NFPA_MENU.DAT"});
  EXPECT_EQ(given.status, 0) << given.errors;
  EXPECT_NE(machine_.ReadFile(kSupport + "ACE_NFPA_MENU.DAT").find("**M400"), std::string::npos);
}

TEST_F(ConsoleProgramTest, ARemovalSaysWhatItWillRemoveAndWaitsForYes) {
  ASSERT_EQ(Run({"install", "all"}).status, 0);
  const Lines installed = TargetFiles();

  const Result asked = Run({"remove", "CB"});
  EXPECT_EQ(asked.status, 2);
  EXPECT_TRUE(Printed(asked, "Будет удалено:"));
  EXPECT_TRUE(Printed(asked, "  строки ТОРВ групп CB из базы " + kCatalog));
  EXPECT_TRUE(Printed(asked, "  таблица габаритных чертежей ТОРВ из базы " + kFootprints));
  EXPECT_TRUE(Printed(asked, "  страница меню ТОРВ из файла " + kMenuFile));
  EXPECT_TRUE(
      Printed(asked,
              "  3D модели ТОРВ из папки C:\\Users\\Public\\Documents\\Autodesk\\Inventor Electrical Library "
              "2019\\ (AN, CB, CR, DS, FU, LS, LT, MS, PB, PLCIO, PNEU-GAU, PNEU-VAC, SS, SU, TRMS)"));
  EXPECT_EQ(asked.out.back(), "Ничего не удалено. Чтобы удалить, повторите команду с --yes.");
  EXPECT_EQ(TargetFiles(), installed);

  const Result removed = Run({"remove", "CB", "--yes"});
  EXPECT_EQ(removed.status, 0) << removed.errors;
  EXPECT_TRUE(Printed(removed, "Сообщение: Удаление завершено успешно"));
  EXPECT_TRUE(Printed(removed, "  таблица CB: удалено строк 2, добавлено 0"));
  EXPECT_EQ(machine_.ReadFile(kMenuFile).find("**M400"), std::string::npos);
}

TEST_F(ConsoleProgramTest, RestoreGivesBackTheFilesAsTheyWereBeforeTheInstallation) {
  const Lines before = TargetFiles();
  ASSERT_EQ(Run({"install", "all"}).status, 0);
  const Result listed = Run({"backups"});
  ASSERT_EQ(listed.status, 0);
  ASSERT_EQ(listed.out.size(), 4u);
  const std::string name = listed.out[0].substr(0, listed.out[0].find("  Установка"));
  EXPECT_EQ(listed.out[1], "  " + kCatalog);
  EXPECT_EQ(listed.out[3], "  " + kMenuFile);

  // Not while the catalog database is open in AutoCAD Electrical.
  machine_.WriteFile(kCatalogs + "default_cat.ldb", "");
  const Result held = Run({"restore", name});
  EXPECT_EQ(held.status, 3);
  EXPECT_TRUE(
      Printed(held, "Ошибка: База данных открыта в другой программе. Закройте её и повторите операцию:"));
  EXPECT_NE(TargetFiles(), before);
  fs::remove(machine_.Native(kCatalogs + "default_cat.ldb"));

  const Result restored = Run({"restore", name});
  EXPECT_EQ(restored.status, 0) << restored.errors;
  EXPECT_TRUE(Printed(restored, "Сообщение: Файлы восстановлены из резервной копии " + name + ": 3"));
  EXPECT_EQ(TargetFiles(), before);
  // The installed files were saved first, so the restore can be undone.
  const Result after = Run({"backups"});
  EXPECT_TRUE(after.out[0].ends_with("  Восстановление"));
  EXPECT_EQ(Run({"restore", "нет такой"}).status, 3);
}

TEST_F(ConsoleProgramTest, TheSystemAccountNeedsTheUserProfile) {
  environment_["USERPROFILE"] = "C:\\Windows\\system32\\config\\systemprofile";
  environment_.erase("APPDATA");
  environment_.erase("LOCALAPPDATA");

  const Result refused = Run({"install", "all"});
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.out[0],
            "Программа запущена от системной учётной записи, в профиле которой нет AutoCAD Electrical.");

  const Result given = Run({"install", "all", "--user-profile", "C:\\Users\\Инженер", "--public",
                            "C:\\Users\\Public", "--log", "C:\\Журналы\\torv.log"});
  EXPECT_EQ(given.status, 0) << given.errors;
  EXPECT_NE(machine_.ReadFile(kMenuFile).find("**M400"), std::string::npos);
  EXPECT_NE(machine_.ReadFile("C:\\Журналы\\torv.log").find(" Установка ===\r\n"), std::string::npos);
  EXPECT_TRUE(machine_.Exists(kLocalData + "backups"));
}

TEST_F(ConsoleProgramTest, NotWhileAutoCadRuns) {
  const fixtures::NamedProcess autocad(machine_.Root(), "acad.exe");
  const Lines before = TargetFiles();

  const Result result = Run({"install", "all"});

  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out.back(), "Ошибка: Закройте AutoCAD Electrical и повторите операцию.");
  EXPECT_EQ(TargetFiles(), before);
}

}  // namespace
}  // namespace torv::console
