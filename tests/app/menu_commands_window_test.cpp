#include "catalog/database_operations.h"
#include "platform/text_encoding.h"
#include "tests/app/window_fixture.h"

namespace torv::app {
namespace {

using fixtures::Workstation;

const std::string kInstaller(Workstation::kInstallerDirectory);
const std::string kSeparator = "- - - - - - - - - - - - \r\n";

class MenuCommandsWindowTest : public WindowTest {
 protected:
  void PrepareWorkstation(const Workstation& machine) override {
    catalog_ = machine.AddCatalogDatabases("2018", "ru-RU");
    machine.AddAcadVersion("2018", "R22.0", {"rus"});
    machine.AddLibraries("2018");
  }
  std::string catalog_;
};

TEST_F(MenuCommandsWindowTest, ConnectionTestLogsBothDatabases) {
  form_->Edit2->setText(QString::fromStdString(catalog_));
  user_.messages.clear();
  form_->MenuItem3->trigger();

  std::string footprint = catalog_;
  // 15 is the length of default_cat.mdb, so only the file name changes and the folder stays. Were
  // that name absent from the path, find would give npos and replace would throw.
  footprint.replace(footprint.find("default_cat.mdb"), 15, "footprint_lookup.mdb");
  const std::string expected =
      "ОСНОВНАЯ БАЗА:\r\n" + kSeparator + "Основная база успешно подключена\r\nSQLite3\r\n" +
      platform::Utf8ToWindows1251("DBQ=" + catalog_) + "\r\n\r\n" + kSeparator + "Список таблиц:\r\n" +
      "ГАБАРИТНАЯ БАЗА:\r\n" + kSeparator + "ГАБАРИТНАЯ база успешно подключена\r\nSQLite3\r\n" +
      platform::Utf8ToWindows1251("DBQ=" + footprint) + "\r\n\r\n" + kSeparator + "Список таблиц:\r\n";
  // The whole file is compared, so text left from an earlier log would fail here too. Both table
  // lists are expected to be empty.
  EXPECT_EQ(workstation_.ReadFile(kInstaller + "лог.txt"), expected);
  EXPECT_TRUE(user_.messages.empty());
  EXPECT_TRUE(form_->Core().Databases().footprint.IsOpen());
}

TEST_F(MenuCommandsWindowTest, FootprintTableIsGeneratedIntoTheRussianFootprintDatabase) {
  workstation_.AddMakerPayload();
  form_->Edit2->setText(QString::fromStdString(catalog_));
  user_.messages.clear();
  form_->MenuItem2->trigger();

  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, platform::MessageKind::Confirmation);
  EXPECT_EQ(user_.messages[0].text, "Процесс завершен");
  EXPECT_EQ(catalog::ListTables(form_->Core().Databases().footprint), std::vector<std::string>{"ТОРВ"});
  EXPECT_GT(catalog::ReadRows(form_->Core().Databases().footprint, "select * from [ТОРВ]").Size(), 0u);
}

TEST_F(MenuCommandsWindowTest, ProjectTemplateMovesTheLibraryAndMenuFile) {
  const std::string project = "D:\\Проекты\\шаблон.wdp";
  workstation_.WriteFile(project,
                         "\xEF\xBB\xBF+[1]%SL_DIR%ТОРВ/;%SL_DIR%iec2/;\r\n+[2]ACE_IEC_MENU.DAT\r\n+[3]x\r\n");
  // One answer serves two clicks: the second click finds the queue empty, which counts as a
  // cancelled dialog.
  user_.fileAnswers.push_back(project);
  user_.messages.clear();  // the start's report of the catalog connection
  const std::string libsBefore = form_->Core().State().LibsDir;
  ASSERT_NE(libsBefore.find("\\Libs\\iec2\\"), std::string::npos);

  form_->BCButton8->click();
  EXPECT_EQ(form_->Edit1->text().toStdString(), project);
  EXPECT_EQ(form_->Core().State().TemplatePath, project);
  // The +[1] line lists two folders, and the first one decides.
  EXPECT_EQ(form_->Core().State().LibsDir, libsBefore.substr(0, libsBefore.size() - 5) + "ТОРВ\\");
  EXPECT_EQ(form_->Core().State().MenuFilePath, form_->Core().State().SupportDir + "ACE_IEC_MENU.DAT");
  EXPECT_EQ(user_.fileRequests.at(0).filter, "Файл проекта wdp|*.wdp");

  // Cancelled later: the remembered file is read again, Edit1 keeps its text.
  workstation_.WriteFile(project, "+[1]%SL_DIR%ТОРВ/;\r\n+[2]ACE_NFPA_MENU.DAT\r\n");
  form_->BCButton8->click();
  EXPECT_EQ(form_->Edit1->text().toStdString(), project);
  EXPECT_EQ(form_->Core().State().MenuFilePath, form_->Core().State().SupportDir + "ACE_NFPA_MENU.DAT");
  EXPECT_TRUE(user_.messages.empty());
}

}  // namespace
}  // namespace torv::app
