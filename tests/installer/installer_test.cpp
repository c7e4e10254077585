// The installer's use cases run on its core alone, with no window: a
// simulated workstation, real ODBC, a scripted user and a view of fields.
#include "installer/installer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "catalog/database_operations.h"
#include "catalog/product_group_table.h"
#include "settings/ini_file.h"
#include "tests/fixtures/demo_machine_paths.h"
#include "tests/fixtures/eventually.h"
#include "tests/fixtures/named_process.h"
#include "tests/fixtures/workstation.h"
#include "tests/installer/core_on_demo_machine.h"

namespace torv::installer {
namespace {

using fixtures::Workstation;
using platform::MessageKind;
using Lines = std::vector<std::string>;

using namespace fixtures::demo_paths;
// The demo machine's download server is a closed port.
const std::string kOffline =
    "Проверьте наличие подключения к интернету и даты последнего обновления в файле:\r\n" + kInstaller +
    "data\\status_up.ini";

// The demo's workstation, started through the core.
class InstallerTest : public CoreOnDemoMachine {
 protected:
  static Lines AllGroups() {
    Lines codes;
    for (const auto& group : catalog::ProductGroupTable()) codes.push_back(group.code);
    return codes;
  }
  // "CATALOG|MANUFACTURER" of a catalog table.
  Lines RowsOf(const std::string& table, const std::string& catalog = kCatalog) {
    // Reads through a connection of its own, opened with the driver the core found, so the result
    // does not depend on the state of the core's connection. The catalog given may also be one the
    // core is not connected to.
    catalog::ConnectionSet set(std::make_shared<platform::odbc::Environment>(),
                               core_->Databases().catalog.Driver());
    set.Connect(catalog);
    const platform::odbc::Rows rows = catalog::ReadRows(set, "select * from [" + table + "]");
    Lines lines;
    for (std::size_t i = 0; i < rows.Size(); ++i) {
      lines.push_back(rows.Text(i, "CATALOG") + "|" + rows.Text(i, "MANUFACTURER"));
    }
    return lines;
  }
};

TEST_F(InstallerTest, StartupDescribesTheMachineWithoutAWindow) {
  core_->Start();

  // The order matters: the failed update check is reported first and does not stop the start,
  // which goes on to connect the catalog.
  EXPECT_EQ(Texts(), (Lines{kOffline, "Подключение базы выполнено успешно"}));
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(user_.messages[1].kind, MessageKind::Confirmation);
  EXPECT_FALSE(core_->TerminateRequested());
  EXPECT_EQ(view_.catalogPath, kCatalog);
  EXPECT_EQ(view_.version, "2018");
  EXPECT_EQ(view_.language, "rus");
  EXPECT_EQ(view_.modelFolder, "C:\\Users\\Public\\Documents\\Autodesk\\Inventor Electrical Library 2019\\");
  EXPECT_EQ(view_.updateDate, "(не показана)");  // config.ini held no date
  EXPECT_TRUE(core_->Databases().install.IsOpen());
  EXPECT_EQ(core_->Databases().catalog.ParameterLine(), "DBQ=" + kCatalog);
  const InstallerState& state = core_->State();
  EXPECT_EQ(state.AcadVersion, "2018");
  EXPECT_EQ(state.UserProfileDir, "C:\\Users\\Инженер");
  EXPECT_EQ(state.MenuFilePath, "");
  const settings::IniFile config(services_->files, kInstaller + "config.ini");
  EXPECT_EQ(config.Read("BASE", "PATH"), kCatalog);
  EXPECT_EQ(config.Read("BASE", "Install_base"), kInstaller + "TORV_install.mdb");
  // The view shows no date, yet the start leaves this one in config.ini.
  EXPECT_EQ(config.Read("Update", "local_date"), "09.09.1999");
}

TEST_F(InstallerTest, InstallsEveryGroupAndRemovesThemAgain) {
  core_->Start();
  user_.messages.clear();
  core_->UseGroups(AllGroups());
  // Taken before the installation as the baseline for both halves of the test: the installation
  // must add to these rows, and the removal must leave exactly them.
  const Lines others = RowsOf("CB");
  ASSERT_FALSE(others.empty());

  core_->Install();
  EXPECT_EQ(Texts(), Lines{"Установка базы успешно завершена"});
  Lines installed = others;
  // The comparison includes the order: the rows that were there come first and unchanged, the two
  // new ones after them.
  installed.insert(installed.end(), {"ВА-ТОРВ-63-1P-16|ТОРВ", "ВА-ТОРВ-250-3P-160|ТОРВ"});
  EXPECT_EQ(RowsOf("CB"), installed);
  EXPECT_EQ(core_->State().SelectedGroupCodes.size(), catalog::ProductGroupTable().size());
  EXPECT_EQ(view_.progressPosition, 0);

  core_->Remove();
  // The boxes were not cleared after Install, so its message is still the first of the two.
  EXPECT_EQ(Texts(), (Lines{"Установка базы успешно завершена", "Удаление завершено успешно"}));
  EXPECT_EQ(RowsOf("CB"), others);
}

// A failure is never reported as success: the closing message counts the
// error boxes of the command.
class ClosingMessageTest : public InstallerTest {
 protected:
  // Runs the command and returns its closing message after checking that it
  // counts the error boxes shown before it.
  platform::MessageBox Run(catalog::CommandOutcome (Installer::*command)()) {
    // Boxes of the start or of an earlier command would be counted as errors of this one, so they
    // are dropped first.
    user_.messages.clear();
    const catalog::CommandOutcome outcome = (core_.get()->*command)();
    std::size_t errors = 0;
    // The last box is the closing message and is left out of the count, even when it is an error
    // itself. With boxes error, error, closing the loop looks at indexes 0 and 1, and the command
    // must report 2.
    for (std::size_t i = 0; i + 1 < user_.messages.size(); ++i) {
      if (user_.messages[i].kind == MessageKind::Error) ++errors;
    }
    EXPECT_GT(errors, 0u);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.errors, static_cast<int>(errors));
    // Kept as text for the test, which builds the expected closing message from it. It holds a
    // value only after Run.
    errors_ = std::to_string(errors);
    return user_.messages.back();
  }
  std::string errors_;
};

TEST_F(InstallerTest, ARemovalFromACatalogThatMayNotBeWrittenStopsBeforeItRemoves) {
  // Takes the write permission from owner, group and others before the core starts, so the core
  // meets a read-only catalog from its first connection on.
  std::filesystem::permissions(machine_.Native(kCatalog),
                               std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  core_->Start();
  core_->UseGroups(AllGroups());
  user_.messages.clear();

  const catalog::CommandOutcome outcome = core_->Remove();

  // The one box says that nothing was changed, and the outcome must agree: a command stopped by
  // this check is not finished, unlike one that ran to its end with errors.
  EXPECT_FALSE(outcome.finished);
  EXPECT_EQ(Texts(),
            Lines{"Команда не выполнена, ничего не изменено:\r\n" + kCatalog + " — только для чтения"});
  EXPECT_FALSE(core_->LastRecord().writing);
}

TEST_F(ClosingMessageTest, AnInstallationIntoACatalogThatLacksATable) {
  core_->Start();
  core_->UseGroups(AllGroups());
  catalog::ConnectionSet catalog(std::make_shared<platform::odbc::Environment>(),
                                 core_->Databases().catalog.Driver());
  // A second connection drops the table behind the core's back, after the start has already
  // succeeded. The commit makes the drop lasting, so that Install meets a catalog without CB.
  catalog.Connect(kCatalog);
  catalog.Execute("drop table [CB]", {});
  catalog.Commit();

  const platform::MessageBox closing = Run(&Installer::Install);

  EXPECT_EQ(closing.kind, MessageKind::Error);
  // The command goes on past the failing table and finishes, but its closing box is an error that
  // carries the count, for example "...с ошибками: 2" after two error boxes.
  EXPECT_EQ(closing.text, "Установка базы завершена с ошибками: " + errors_);
}

// An open catalog database or menu file cannot be written safely.
TEST_F(InstallerTest, NothingIsWrittenWhileAutoCadRuns) {
  core_->Start();
  user_.messages.clear();
  core_->UseGroups(AllGroups());
  const std::string menu = machine_.ReadFile(kMenuFile);
  const Lines rows = RowsOf("CB");
  {
    // Lives only to the end of this block, so the process is there for both commands and gone
    // before the rows and the menu file are read again.
    const fixtures::NamedProcess autocad(machine_.Native("C:\\Program Files\\Autodesk\\AutoCAD 2018"),
                                         "acad.exe");
    // A new process may take a moment to appear in the list under its name. Without this wait
    // Install could look too early, find no AutoCAD and write.
    ASSERT_TRUE(fixtures::Eventually([&] {
      for (const auto& name : services_->processes.ExecutableNames()) {
        if (name == "acad.exe") return true;
      }
      return false;
    }));
    core_->Install();
    core_->Remove();
  }
  const std::string close = "Закройте AutoCAD Electrical и повторите операцию.";
  // One refusal from each command, and no other box: both stop at this check.
  EXPECT_EQ(Texts(), (Lines{close, close}));
  EXPECT_EQ(RowsOf("CB"), rows);
  EXPECT_EQ(machine_.ReadFile(kMenuFile), menu);
}

TEST_F(InstallerTest, FootprintGenerationAndConnectionTestRunOnTheStartedCore) {
  core_->Start();
  user_.messages.clear();

  core_->GenerateFootprints();
  core_->TestConnection();

  // Two commands but a single box, so one of them ends without any message.
  EXPECT_EQ(Texts(), Lines{"Процесс завершен"});
  EXPECT_EQ(catalog::ListTables(core_->Databases().footprint), Lines{"ТОРВ"});
  EXPECT_TRUE(machine_.Exists(kInstaller + "лог.txt"));
}

class TwoVersionsTest : public InstallerTest {
 protected:
  // Adds the catalog databases of 2017 and nothing else of that version. That is enough to choose
  // it, because choosing connects the catalog; its program folders matter once a command writes.
  void Prepare(const Workstation& machine) override { machine.AddCatalogDatabases("2017", "ru-RU"); }
};

TEST_F(TwoVersionsTest, TheChosenVersionMovesTheCatalogAndAPickedFileIsStored) {
  core_->Start();
  user_.messages.clear();

  core_->UseVersion("2017");
  const std::string catalog2017 =
      "C:\\Users\\Инженер\\Documents\\Acade 2017\\AeData\\ru-RU\\Catalogs\\default_cat.mdb";
  EXPECT_EQ(view_.catalogPath, catalog2017);
  EXPECT_EQ(core_->State().AcadVersion, "2017");
  EXPECT_EQ(core_->Databases().catalog.ParameterLine(), "DBQ=" + catalog2017);

  // The scripted answer to the file dialog that PickCatalog opens. It names the 2018 catalog while
  // 2017 is chosen, so the version has to follow the file back to 2018.
  user_.fileAnswers = {kCatalog};
  core_->PickCatalog();
  EXPECT_EQ(view_.catalogPath, kCatalog);
  EXPECT_EQ(view_.version, "2018");
  EXPECT_EQ(settings::IniFile(services_->files, kInstaller + "config.ini").Read("BASE", "PATH"), kCatalog);
  // One box for each change of catalog: the first from UseVersion, the second from PickCatalog.
  EXPECT_EQ(Texts(), (Lines{"Подключение базы выполнено успешно", "Подключение базы выполнено успешно"}));
}

// AutoCAD Electrical 2017 beside the demo's 2018: one installation goes to
// the version chosen, all of it.
class ChosenVersionTest : public InstallerTest {
 protected:
  void Prepare(const Workstation& machine) override {
    machine.AddAcadVersion("2017", "R21.0", {"rus"});
    machine.AddMenuFile("2017", "R21.0", "rus");
    machine.AddLibraries("2017");
    // AddCatalogDatabases returns the path of the catalog it made, which FillAcadCatalog then
    // fills, so the inner call has to come first.
    machine.FillAcadCatalog(machine.AddCatalogDatabases("2017", "ru-RU"));
  }
  // The files of a folder and its subfolders with their bytes.
  std::map<std::string, std::string> Tree(const std::string& folder) const {
    // Keyed by the path relative to the folder, so two snapshots are equal only if the same files
    // exist with the same bytes. An added, missing or changed file shows up; an empty subfolder
    // does not, since only regular files are entered.
    std::map<std::string, std::string> files;
    const std::filesystem::path root = machine_.Native(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files[entry.path().lexically_relative(root).string()] = Read(entry.path());
    }
    return files;
  }
  static std::string Read(const std::filesystem::path& path) {
    // Binary mode keeps line ends and zero bytes as they are, which a comparison of database files
    // needs.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ChosenVersionTest, InstallsIntoAndRemovesFromTheChosenVersionBesideAnUntouchedOne) {
  const std::string appData2017 = "C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2017\\";
  const std::string appData2018 = "C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\";
  const std::string catalog2017 = "C:\\Users\\Инженер\\Documents\\Acade 2017\\AeData\\ru-RU\\Catalogs\\";
  const std::string libs2017 = "C:\\Users\\Public\\Documents\\Autodesk\\Acade 2017\\";
  const std::string libs2018 = "C:\\Users\\Public\\Documents\\Autodesk\\Acade 2018\\";
  core_->Start();
  // The test proves something only if the start settled on the other version, so that UseVersion
  // has to move everything.
  ASSERT_EQ(view_.version, "2018");
  // Reads the three 2018 folders afresh on each call, the catalogs' folder among them, so the same
  // lambda serves before, between and after the commands.
  const auto untouched = [&] { return std::vector{Tree(appData2018), Tree(libs2018), Tree(kCatalogs)}; };
  const auto before2018 = untouched();
  // Both snapshots are taken after the start, so what the start itself writes is not blamed on the
  // commands. The catalog folder of 2017 is not in this one; its rows are counted below instead.
  const auto before2017 = std::vector{Tree(appData2017), Tree(libs2017)};
  user_.messages.clear();
  // The groups are chosen before the version, so the installation also shows that changing the
  // version keeps the choice.
  core_->UseGroups(AllGroups());

  core_->UseVersion("2017");
  core_->Install();

  EXPECT_EQ(Texts(), (Lines{"Подключение базы выполнено успешно", "Установка базы успешно завершена"}));
  EXPECT_EQ(core_->State().SupportDir, appData2017 + "R21.0\\rus\\Support\\");
  const std::string menu2017 = machine_.ReadFile(appData2017 + "R21.0\\rus\\Support\\ACE_IEC_MENU.DAT");
  EXPECT_NE(menu2017.find("$S=M400"), std::string::npos);
  EXPECT_TRUE(machine_.Exists(appData2017 + "R21.0\\rus\\Support\\Images\\torv.png"));
  EXPECT_TRUE(machine_.Exists(appData2017 + "R21.0\\rus\\Support\\ТОРВ.pnl"));
  // The two rows the catalog was filled with and the two installed ones. After the removal the
  // count is back at 2.
  EXPECT_EQ(RowsOf("CB", catalog2017 + "default_cat.mdb").size(), 4u);
  EXPECT_EQ(untouched(), before2018);

  core_->Remove();
  EXPECT_EQ(Texts().back(), "Удаление завершено успешно");
  EXPECT_EQ(RowsOf("CB", catalog2017 + "default_cat.mdb").size(), 2u);
  // Stricter than looking for single files: the menu file must be back to its old bytes, and the
  // copied files must be gone.
  EXPECT_EQ((std::vector{Tree(appData2017), Tree(libs2017)}), before2017);
  EXPECT_EQ(untouched(), before2018);
}

// A version whose catalog exists but whose AutoCAD Electrical folders do not.
TEST_F(ChosenVersionTest, AVersionWithoutItsFoldersIsRefusedBeforeAnyWrite) {
  // Gives 2016 a filled catalog but neither profile nor library folders, beside the complete 2017
  // that Prepare added.
  machine_.FillAcadCatalog(machine_.AddCatalogDatabases("2016", "ru-RU"));
  core_->Start();
  user_.messages.clear();
  core_->UseGroups(AllGroups());
  core_->UseVersion("2016");
  // Choosing the version succeeds, since its catalog connects. The missing folders are reported
  // only by the commands below.
  ASSERT_EQ(Texts(), Lines{"Подключение базы выполнено успешно"});
  const std::string catalog2016 = "C:\\Users\\Инженер\\Documents\\Acade 2016\\AeData\\ru-RU\\Catalogs\\";

  core_->Install();
  core_->Remove();

  const std::string missing =
      "Не найдены папки AutoCAD Electrical для выбранной версии: "
      "C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2016";
  // The refusal comes once from Install and once from Remove, each time in place of a closing
  // message.
  EXPECT_EQ(Texts(), (Lines{"Подключение базы выполнено успешно", missing, missing}));
  EXPECT_EQ(RowsOf("CB", catalog2016 + "default_cat.mdb").size(), 2u);
  // The other catalog is read too: a refused version must not send the rows to the 2018 one.
  EXPECT_EQ(RowsOf("CB").size(), 2u);
}

TEST_F(InstallerTest, NewsNamesTheProductLinesOfTheProductData) {
  // Called on a core that this test has not started: the news needs no connected database.
  const Lines news = core_->News();
  ASSERT_GT(news.size(), 4u);
  EXPECT_EQ(news[0], "25/10/2018");
  EXPECT_EQ(news[3], "-новая серия автоматических выключателей ВА-ТОРВ;");
}

}  // namespace
}  // namespace torv::installer
