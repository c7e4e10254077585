// The installation on real stand-in files of a simulated workstation: the
// rows and tables it leaves, the files it copies, its messages in order and
// its restarts.
#include "catalog/installation.h"

#include <algorithm>

#include "settings/product_data.h"
#include "tests/catalog/catalog_command_fixture.h"

namespace torv::catalog::testing {
namespace {

using platform::MessageKind;
using Lines = std::vector<std::string>;

// Compared whole through Texts(), so a run that shows one more message, or words this one
// differently, fails the test.
const std::string kSuccess = "Установка базы успешно завершена";
// The fixed start of a failed copy's message; the leading space belongs to the text. What follows
// differs from case to case, so tests compare this start and then check that something comes after
// it.
const std::string kCopyPrefix =
    " Ошибка при вставке данных, может базы данных не совместимы.\r\n"
    "Убедитесь что используется база данных AutoCad 2018\r\n\r\n";

// A plain byte search. An empty part is found in any text, so pass a non-empty one or the check
// says nothing.
bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The public members exist for the spoil functions of WriteCheckCase. Those are lambdas outside
// the class and cannot use protected fixture members, so they work through these accessors.
class InstallationTest : public CatalogCommandTest {
 protected:
  // Command() is built anew for each run, so a test changes its paths and choices first and calls
  // this last.
  void Install() { InstallCatalog(Command()); }

 public:
  void ReadOnly(const std::string& path) { services_->files.SetReadOnly(path, true); }
  // Deletes the file before writing it, so the new database holds the one named table and none of
  // the old ones. Replacing the source with just CB, for example, takes DS and the pin list away.
  void Replace(const std::string& path, const std::string& table) {
    services_->files.DeleteFile(path);
    workstation_.WriteGroupTables(path, {table}, {});
  }
  // Returned by reference so that a case can point the library folder somewhere else before the
  // next run.
  std::string& LibsDir() { return libsDir_; }
  fixtures::Workstation& Machine() { return workstation_; }
  platform::FileSystem& Files() { return services_->files; }
};

// The catalog already holds rows of other manufacturers, so the row lists show both what was added
// and what was left. The groups are chosen in the reverse of the order their codes come out in.
TEST_F(InstallationTest, InstallsTheChosenGroupsBesideOtherManufacturersAndEverythingElseOfTheMaker) {
  ChooseGroups({"Клеммы", "Автоматические выключатели"});
  Install();

  EXPECT_EQ(Texts(), Lines{kSuccess});
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Confirmation);
  // Клеммы gives TRMS and Автоматические выключатели gives CB. Choosing Клеммы first does not put
  // TRMS first.
  EXPECT_EQ(codes_, (Lines{"CB", "TRMS"}));
  // The rows already there come first and the maker's follow, so a lost, doubled or misplaced row
  // changes the list.
  EXPECT_EQ(RowsOf(catalogPath_, "CB"), (Lines{"3RV2011-1AA10|SIEMENS", "S201-C16|ABB",
                                               "ВА-ТОРВ-63-1P-16|ТОРВ", "ВА-ТОРВ-250-3P-160|ТОРВ"}));
  EXPECT_EQ(RowsOf(catalogPath_, "TRMS"), (Lines{"2002-1201|WAGO", "КН-ТОРВ-2,5|ТОРВ"}));
  EXPECT_EQ(RowsOf(catalogPath_, "MS"), Lines{"LC1D09|SCHNEIDER"});  // not chosen
  // The whole pin list, whatever the groups.
  EXPECT_EQ(CountOf(catalogPath_, "_PINLIST_ТОРВ"), 2u);
  // The missing extra tables, each in its own column order.
  const Lines tables = TablesOf(catalogPath_);
  // PNEU-GAU and PNEU-VAC belong to no chosen group, yet both must exist afterwards. The table
  // name is added to the failure text because the loop shares one check.
  for (const char* table : {"PNEU-GAU", "PNEU-VAC", "_PINLIST_ТОРВ"}) {
    EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
  }
  // Reads through a connection of its own instead of the command's, so the columns are those
  // another user of the database would see.
  ConnectionSet set(std::make_shared<platform::odbc::Environment>(), sets_->catalog.Driver());
  set.Connect(catalogPath_);
  // The lists are compared in order, so a column that moves fails the test just as a missing one
  // does.
  EXPECT_EQ(ReadRows(set, "select * from [PNEU-VAC]").Columns(),
            (Lines{"CATALOG", "MANUFACTURER", "DESCRIPTION", "TYPE", "STYLE", "ASSEMBLYCODE",
                   "MISCELLANEOUS1", "MISCELLANEOUS2", "ASSEMBLYLIST", "ASSEMBLYQUANTITY", "USER1",
                   "TEXTVALUE", "USER2", "USER3", "WEBLINK", "WDBLKNAM", "RECNUM", "SYMBOL2D", "SYMBOL3D"}));
  EXPECT_EQ(ReadRows(set, "select * from [_PINLIST_ТОРВ]").Columns(),
            (Lines{"RECNUM", "manufacturer", "CATALOG", "ASSEMBLYCODE", "COILPINS", "PINLIST",
                   "PEER_COILPINS", "PEER_PINLIST"}));

  // The footprint table beside the catalog, with the maker's rows.
  EXPECT_EQ(CountOf(kCatalogs + "footprint_lookup.mdb", "ТОРВ"), 2u);
  // The catalog's path names default_cat.mdb, so the footprint connection goes to
  // footprint_lookup.mdb in the same folder. For a catalog of another name see the test with the
  // missing group table.
  EXPECT_EQ(sets_->footprint.ParameterLine(), "DBQ=" + kCatalogs + "footprint_lookup.mdb");

  // Files: images (and the other language's image folder), library, menu, panel.
  EXPECT_EQ(FilesIn(kImages).size(), 7u);
  EXPECT_TRUE(
      services_->files.DirectoryExists("C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical "
                                       "2018\\R22.0\\enu\\Support\\Images"));
  // The names are listed without regard to letter case; in byte order TORV_KM_25.dwg would come
  // first. All three drawings arrive although just two groups were chosen.
  EXPECT_EQ(FilesIn(kLibs), (Lines{"torv_cb_1p.dwg", "TORV_KM_25.dwg", "torv_trms.dwg"}));
  // The joined text pins the entry to the place right after the first three lines of the **M0
  // section. A search for the entry alone would accept it anywhere in the file.
  EXPECT_TRUE(Holds(services_->files.ReadFile(menuFile_),
                    "**M0\r\nD5W\r\nIEC Schematic Symbols\r\n" + kMenuEntry + "\r\n"));
  EXPECT_EQ(menuFilePath_, menuFile_);
  EXPECT_TRUE(services_->files.FileExists(kSupport + "ТОРВ.pnl"));
  // A drawing for motor starters, a group that was not chosen: the panel drawings are copied
  // whatever the choice.
  EXPECT_TRUE(services_->files.FileExists(kPanel + "MS-MOTOR STARTERS\\КМ-ТОРВ-25.dwg"));
  EXPECT_EQ(FilesIn(kPanel).size(), 14u);
  EXPECT_EQ(modelSteps_, 1);

  // Both row loops: maximum codes - 1, one step and one pause per code, back to 0.
  const Lines loop = {"max 1", "pos 0", "pos 1", "events", "pos 2", "events", "pos 0"};
  // Must stop the test on failure: the iterators below reach 14 calls from the start, and going
  // past the end of a shorter list is undefined behaviour.
  ASSERT_GE(progress_.calls.size(), 14u);
  // With the two codes CB and TRMS the maximum is 2 - 1 = 1, while the position still steps to 2
  // before it returns to 0. The first seven calls are one loop and the next seven the other.
  EXPECT_EQ(Lines(progress_.calls.begin(), progress_.calls.begin() + 7), loop);
  EXPECT_EQ(Lines(progress_.calls.begin() + 7, progress_.calls.begin() + 14), loop);
  EXPECT_NE(std::find(progress_.calls.begin(), progress_.calls.end(), "max 184"), progress_.calls.end());
  EXPECT_NE(std::find(progress_.calls.begin(), progress_.calls.end(), "max 357"), progress_.calls.end());
}

// The groups are chosen once and stay chosen for both runs. The second run meets its own rows,
// tables and menu entry, and must replace them or leave them instead of adding to them.
TEST_F(InstallationTest, InstallingTwiceLeavesOneCopyOfTheRowsAndOfTheFootprints) {
  ChooseGroups({"Автоматические выключатели"});
  // Written before the first run, so both runs have the chance to damage a footprint table that is
  // not the maker's.
  workstation_.WriteFootprintTable(kCatalogs + "footprint_lookup.mdb", "SIEMENS", {"3RV2011-1AA10"});
  Install();
  Install();

  // The messages are not cleared between the runs, hence one success for each.
  EXPECT_EQ(Texts(), (Lines{kSuccess, kSuccess}));
  EXPECT_EQ(RowsOf(catalogPath_, "CB"), (Lines{"3RV2011-1AA10|SIEMENS", "S201-C16|ABB",
                                               "ВА-ТОРВ-63-1P-16|ТОРВ", "ВА-ТОРВ-250-3P-160|ТОРВ"}));
  // The pin-list table is made anew: its rows once.
  EXPECT_EQ(CountOf(catalogPath_, "_PINLIST_ТОРВ"), 2u);
  // The maker's footprint table is emptied before its copy; the other
  // manufacturers' footprint tables are left alone.
  EXPECT_EQ(CountOf(kCatalogs + "footprint_lookup.mdb", "ТОРВ"), 2u);
  EXPECT_EQ(CountOf(kCatalogs + "footprint_lookup.mdb", "SIEMENS"), 1u);
  // The menu entry once.
  const std::string menu = services_->files.ReadFile(menuFile_);
  // The first and the last place found are equal when the entry occurs no more than once. That it
  // is present at all is checked in the first test.
  EXPECT_EQ(menu.find(kMenuEntry), menu.rfind(kMenuEntry));
  // One group: the bar's maximum is 0.
  EXPECT_EQ(Lines(progress_.calls.begin(), progress_.calls.begin() + 5),
            (Lines{"max 0", "pos 0", "pos 1", "events", "pos 0"}));
}

// Each kind of target is looked at afterwards: rows, tables, images, drawings, menu, panel file,
// model step and progress bar. A write moved ahead of the check for chosen groups shows up in one
// of them.
TEST_F(InstallationTest, WithNoGroupChosenNothingIsWritten) {
  // A pin-list table left with rows from before.
  sets_->catalog.Execute(PinListCreateStatement(), {});
  sets_->catalog.Execute("insert into _PINLIST_ТОРВ ([manufacturer],[CATALOG]) VALUES (:kz,:c)",
                         {{"kz", "ТОРВ"}, {"c", "старый"}});
  // Committed before the run, so the row is stored in the database and a rollback during the
  // installation could not be what removes it.
  sets_->catalog.Commit();
  const std::string menuBefore = services_->files.ReadFile(menuFile_);

  Install();

  EXPECT_EQ(Texts(), Lines{"Выберите группы компонентов для переноса"});
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  // The check comes before any write: the pin list keeps its row and no
  // extra table is made.
  EXPECT_EQ(CountOf(catalogPath_, "_PINLIST_ТОРВ"), 1u);
  EXPECT_FALSE(ListsTable(TablesOf(catalogPath_), "PNEU-GAU"));
  EXPECT_EQ(RowsOf(catalogPath_, "CB").size(), 2u);
  // The list keeps the value it had before the click: the run ends before it builds the codes of
  // the chosen groups.
  EXPECT_EQ(codes_, Lines{"stale"});
  EXPECT_TRUE(FilesIn(kImages).empty());
  EXPECT_TRUE(FilesIn(kLibs).empty());
  EXPECT_EQ(services_->files.ReadFile(menuFile_), menuBefore);
  EXPECT_FALSE(services_->files.FileExists(kSupport + "ТОРВ.pnl"));
  EXPECT_EQ(modelSteps_, 0);
  // Not even a maximum was set, so the run ended before its first row loop.
  EXPECT_TRUE(progress_.calls.empty());
}

// Выключатели stands for DS, which this catalog lacks. Emptying DS of the maker's rows fails and
// so does copying into it, each with its own message, while CB goes through both steps.
TEST_F(InstallationTest, AMissingGroupTableFailsItsTwoStatementsAndTheOthersAreInstalled) {
  // A catalog database of its own without DS, and with PNEU-GAU already
  // holding someone's row.
  const std::string catalog = kCatalogs + "другой_каталог.mdb";
  workstation_.WriteGroupTables(catalog, {"CB", "PNEU-GAU"}, {{"PNEU-GAU", "М-1", "ОВЕН", "Манометр"}});
  // The open connection and the path given to the command are separate values, so both are moved
  // to the new database.
  sets_->catalog.Connect(catalog);
  commandCatalog_ = catalog;
  ChooseGroups({"Выключатели", "Автоматические выключатели"});

  Install();

  const Lines texts = Texts();
  // Ends the test if the number differs, because the checks below index the three messages
  // directly.
  ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
  EXPECT_TRUE(texts[0].starts_with("Ошибка при очистке продукции ТОРВ из базы в таблице DS: ")) << texts[0];
  EXPECT_TRUE(Holds(texts[0], "DS")) << texts[0];
  // Longer than its fixed start, so the message also carries a cause. The cause itself is not
  // compared.
  EXPECT_GT(texts[0].size(), std::string("Ошибка при очистке продукции ТОРВ из базы в таблице DS: ").size());
  EXPECT_TRUE(texts[1].starts_with(kCopyPrefix)) << texts[1];
  EXPECT_GT(texts[1].size(), kCopyPrefix.size());
  // The count is of failed statements and not of groups: DS alone gives 2, one for the clearing
  // and one for the copy.
  EXPECT_EQ(texts[2], "Установка базы завершена с ошибками: 2");
  // This catalog began without rows in CB, so the maker's two are the whole list.
  EXPECT_EQ(RowsOf(catalog, "CB"), (Lines{"ВА-ТОРВ-63-1P-16|ТОРВ", "ВА-ТОРВ-250-3P-160|ТОРВ"}));
  // The existing extra table is left alone; TRMS and PNEU-VAC are made.
  EXPECT_EQ(RowsOf(catalog, "PNEU-GAU"), Lines{"М-1|ОВЕН"});
  // TRMS was neither chosen nor present, and the run still creates it, without rows.
  EXPECT_TRUE(RowsOf(catalog, "TRMS").empty());
  EXPECT_TRUE(RowsOf(catalog, "PNEU-VAC").empty());
  // Not "default_cat.mdb": the catalog database is its own footprint database.
  EXPECT_EQ(sets_->footprint.ParameterLine(), "DBQ=" + catalog);
  EXPECT_EQ(CountOf(catalog, "ТОРВ"), 2u);
  EXPECT_TRUE(TablesOf(kCatalogs + "footprint_lookup.mdb").empty());
  // The failed copy did not land in the source file's own table.
  EXPECT_EQ(RowsOf(kInstaller + "TORV_install.mdb", "DS"), Lines{"ВН-ТОРВ-32-3P|ТОРВ"});
}

// One missing file leads to four messages in turn: wrong path, database not connected, table not
// created, rows not inserted. The closing line therefore counts 4, and the catalog rows are
// installed all the same.
TEST_F(InstallationTest, AMissingFootprintDatabaseIsReportedAndTheInstallationGoesOn) {
  services_->files.DeleteFile(kCatalogs + "footprint_lookup.mdb");
  ChooseGroups({"Автоматические выключатели"});

  Install();

  const Lines texts = Texts();
  ASSERT_EQ(texts.size(), 5u) << ::testing::PrintToString(texts);
  // Compared by its start, since the rest of the message is not fixed here. The path has to be the
  // full one the run looked for.
  EXPECT_TRUE(texts[0].starts_with("Задан не правильный путь к БД габаритных чертежей.\r\n" + kCatalogs +
                                   "footprint_lookup.mdb\r\n"))
      << texts[0];
  EXPECT_EQ(texts[1], "База данных габаритов не подключена.");
  EXPECT_TRUE(texts[2].starts_with(" Ошибка при создании габаритной таблицы ТОРВ.\r\n")) << texts[2];
  EXPECT_TRUE(texts[3].starts_with(" Ошибка при вставке габаритных данных\r\n\r\n")) << texts[3];
  EXPECT_EQ(texts[4], "Установка базы завершена с ошибками: 4");
  EXPECT_EQ(RowsOf(catalogPath_, "CB"), (Lines{"3RV2011-1AA10|SIEMENS", "S201-C16|ABB",
                                               "ВА-ТОРВ-63-1P-16|ТОРВ", "ВА-ТОРВ-250-3P-160|ТОРВ"}));
}

TEST_F(InstallationTest, AClosedCatalogSendsTheUserToThePickerAndAChosenDatabaseRestarts) {
  // The new sets are built with the old one's driver before the assignment replaces the old sets.
  // They come without a connection, which is the state under test.
  sets_ = std::make_unique<ConnectionSets>(sets_->catalog.Driver());  // nothing open
  ChooseGroups({"Клеммы"});
  // Stands for a user who picks a database: it opens the connection and returns true, and the
  // installation then starts over. It captures by reference, so it must run while this test is
  // active.
  onPick_ = [&] {
    sets_->catalog.Connect(catalogPath_);
    return true;
  };

  Install();

  const std::string notConnected = "База данных не подключена. Выберите путь к файлу.";
  // The first pass ends at its message and the second succeeds, so the missing connection is told
  // once.
  EXPECT_EQ(Texts(), (Lines{notConnected, kSuccess}));
  EXPECT_EQ(pickerRuns_, 1);
  // One step for two passes: the first pass stopped before it got that far.
  EXPECT_EQ(modelSteps_, 1);
  EXPECT_EQ(RowsOf(catalogPath_, "TRMS"), (Lines{"2002-1201|WAGO", "КН-ТОРВ-2,5|ТОРВ"}));
}

// One row of the table below. Because the expected messages index answers up to dialogs, dialogs
// must not exceed the number of answers; it may be lower, which shows that an answer was left
// unused.
struct MenuFileCase {
  std::string name;
  // An empty optional is a cancelled dialog.
  std::vector<std::optional<std::string>> answers;
  std::size_t dialogs;  // how many of the answers are asked for
  bool installs;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the case name instead of raw bytes.
void PrintTo(const MenuFileCase& c, std::ostream* os) { *os << c.name; }

class MenuFileCases : public InstallationTest, public ::testing::WithParamInterface<MenuFileCase> {};

// A menu file that is not there: a chosen file restarts the installation
// while MenuFilePath contains ".DAT"; a lower-case ".dat" or a cancelled
// dialog ends the click with nothing done.
TEST_P(MenuFileCases, AskUntilTheAnswerEndsOrRestartsTheInstallation) {
  const MenuFileCase& c = GetParam();
  // Without this the default menu file would be found and no dialog would open.
  services_->files.DeleteFile(menuFile_);
  const std::string copy = "D:\\Меню\\ACE_IEC_MENU.DAT";
  // The one answer in the table that exists on the simulated disk. The kMenuFileCases entry that
  // installs must name this same path.
  workstation_.WriteFile(copy, "**M0\r\nD5W\r\nМеню\r\n");
  for (const auto& answer : c.answers) user_.fileAnswers.push_back(answer);
  ChooseGroups({"Клеммы"});

  Install();

  Lines expected;
  std::string asked = kSupport + "ACE_IEC_MENU.DAT";
  // Each message names the path tried last. For MissingChosenFileIsAskedForAgain that is first the
  // default file and then D:\Нет\ACE.DAT; the second answer, ace.dat, lacks the upper-case ending,
  // so no third message follows.
  for (std::size_t dialog = 0; dialog < c.dialogs; ++dialog) {
    expected.push_back("Файл меню AutoCAD не найден.\r\n(" + asked + ")\r\n\r\nЗадайте файл вручную.");
    // A cancelled dialog leaves the path as it was, so the default is still expected at the end.
    if (c.answers[dialog]) asked = *c.answers[dialog];
  }
  if (c.installs) expected.push_back(kSuccess);
  EXPECT_EQ(Texts(), expected);
  ASSERT_EQ(user_.fileRequests.size(), c.dialogs);
  EXPECT_EQ(user_.fileRequests[0].filter, "Файл меню AutoCad Electrical|*.dat");
  // The foreign row alone gives 1; an installation adds the maker's and gives 2.
  EXPECT_EQ(RowsOf(catalogPath_, "TRMS").size(), c.installs ? 2u : 1u);
  const Lines tables = TablesOf(catalogPath_);
  EXPECT_EQ(std::find(tables.begin(), tables.end(), "_PINLIST_ТОРВ") != tables.end(), c.installs);
  // The last answer is kept as the menu file even when the run ends without installing, as with
  // D:\Меню\мой_menu.dat.
  EXPECT_EQ(menuFilePath_, c.installs ? copy : asked);
}

const MenuFileCase kMenuFileCases[] = {
    {"AChosenFileRestartsAndInstalls", {"D:\\Меню\\ACE_IEC_MENU.DAT"}, 1, true},
    {"CancelEndsWithNothingDone", {std::nullopt, "D:\\Меню\\ACE_IEC_MENU.DAT"}, 1, false},
    {"LowerCaseDatEndsWithoutInstalling", {"D:\\Меню\\мой_menu.dat"}, 1, false},
    {"MissingChosenFileIsAskedForAgain", {"D:\\Нет\\ACE.DAT", "D:\\Нет\\ace.dat"}, 2, false},
};

// The names become part of the test names, so they must be unique and made of letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Installation, MenuFileCases, ::testing::ValuesIn(kMenuFileCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(InstallationTest, AMissingSupportFolderStopsTheInstallationBeforeItWrites) {
  // Support folder unknown; the menu file chosen from a project template.
  supportDir_ = "C:\\Нет\\Support\\";
  // With a menu file that exists the run gets past the menu question and reaches the check of the
  // support folder.
  menuFilePath_ = menuFile_;
  ChooseGroups({"Клеммы"});
  const std::string menuBefore = services_->files.ReadFile(menuFile_);

  Install();

  EXPECT_EQ(Texts(),
            (Lines{"Команда не выполнена, ничего не изменено:\r\nC:\\Нет\\Support\\ — папка не найдена"}));
  EXPECT_EQ(progress_.panels, Lines{"4 C:\\Нет\\Support\\"});
  EXPECT_EQ(services_->files.ReadFile(menuFile_), menuBefore);
  EXPECT_FALSE(ListsTable(TablesOf(catalogPath_), "_PINLIST_ТОРВ"));
}

// Both files exist, so both are edited, and the path left behind is that of the 60617 file.
TEST_F(InstallationTest, TheIec60617MenuFileGetsTheEntryTooAndBecomesTheMenuFile) {
  const std::string iec60617 = workstation_.AddMenuFile("2018", "R22.0", "rus", "ACE_IEC-60617_MENU.DAT");
  ChooseGroups({"Клеммы"});

  Install();

  EXPECT_EQ(Texts(), Lines{kSuccess});
  EXPECT_EQ(menuFilePath_, iec60617);
  EXPECT_TRUE(Holds(services_->files.ReadFile(menuFile_), kMenuEntry));
  EXPECT_TRUE(Holds(services_->files.ReadFile(iec60617), kMenuEntry));
}

// What the installation cannot do is found before its first write and told
// in one box, a line per file or folder; the maker's rows of the last
// installation, the pin list and every file stay as they were.
struct WriteCheckCase {
  std::string name;
  // Gets the running test as an argument, because the table of cases is built before any fixture
  // object exists.
  std::function<void(InstallationTest&)> spoil;
  // In the order in which the message lists them, since the whole text is compared.
  Lines lines;
};

void PrintTo(const WriteCheckCase& c, std::ostream* os) { *os << c.name; }

class WriteCheckCases : public InstallationTest, public ::testing::WithParamInterface<WriteCheckCase> {};

// A first installation has to succeed so that there is something to lose. The case then breaks one
// thing, and the second run must refuse and leave the results of the first in place.
TEST_P(WriteCheckCases, NothingIsWrittenAndEveryCauseIsNamed) {
  ChooseGroups({"Выключатели", "Автоматические выключатели"});
  Install();
  ASSERT_EQ(Texts(), Lines{kSuccess});
  user_.messages.clear();
  // Comes before the contents are recorded, so that whatever the case itself changes counts as the
  // starting state and not as the work of the second run.
  GetParam().spoil(*this);
  const Lines watched = {catalogPath_, kCatalogs + "footprint_lookup.mdb", menuFile_};
  Lines before;
  for (const std::string& file : watched) before.push_back(services_->files.ReadFile(file));
  // Cleared so that the check for no progress speaks of the second run alone.
  progress_.calls.clear();

  Install();

  std::string expected = "Команда не выполнена, ничего не изменено:";
  // Each cause goes on a line of its own after the heading, so a case with two lines expects one
  // message of three lines.
  for (const std::string& line : GetParam().lines) expected += "\r\n" + line;
  ASSERT_EQ(Texts(), Lines{expected});
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  for (std::size_t i = 0; i < watched.size(); ++i)
    EXPECT_EQ(services_->files.ReadFile(watched[i]), before[i]) << watched[i];
  EXPECT_EQ(RowsOf(catalogPath_, "CB"), (Lines{"3RV2011-1AA10|SIEMENS", "S201-C16|ABB",
                                               "ВА-ТОРВ-63-1P-16|ТОРВ", "ВА-ТОРВ-250-3P-160|ТОРВ"}));
  EXPECT_EQ(CountOf(catalogPath_, "_PINLIST_ТОРВ"), 2u);
  // The one step is from the first installation.
  EXPECT_EQ(modelSteps_, 1);
  EXPECT_TRUE(progress_.calls.empty());
}

// Выключатели and Автоматические выключатели need DS and CB from the source, besides the pin list.
// A source with just CB therefore lacks DS and _PINLIST_ТОРВ, and the message names both in the
// plural form.
const WriteCheckCase kWriteCheckCases[] = {
    {"SourceDatabaseMissing",
     [](InstallationTest& t) { t.Files().DeleteFile(kInstaller + "TORV_install.mdb"); },
     {kInstaller + "TORV_install.mdb — не найден"}},
    {"SourceTablesMissing",
     [](InstallationTest& t) { t.Replace(kInstaller + "TORV_install.mdb", "CB"); },
     {kInstaller + "TORV_install.mdb — нет таблиц DS, _PINLIST_ТОРВ"}},
    {"SourceFootprintTableMissing",
     [](InstallationTest& t) { t.Replace(kInstaller + "footprint_lookup.mdb", "CB"); },
     {kInstaller + "footprint_lookup.mdb — нет таблицы ТОРВ"}},
    {"ReadOnlyMenuFile",
     [](InstallationTest& t) { t.ReadOnly(kSupport + "ACE_IEC_MENU.DAT"); },
     {kSupport + "ACE_IEC_MENU.DAT — только для чтения"}},
    {"ReadOnlyCatalogAndFootprintDatabases",
     [](InstallationTest& t) {
       // Two causes at once: the catalog is named before the footprint database, in one message.
       t.ReadOnly(kCatalogs + "default_cat.mdb");
       t.ReadOnly(kCatalogs + "footprint_lookup.mdb");
     },
     {kCatalogs + "default_cat.mdb — только для чтения",
      kCatalogs + "footprint_lookup.mdb — только для чтения"}},
    {"CatalogOpenInAutoCad",
     [](InstallationTest& t) { t.Machine().WriteFile(kCatalogs + "default_cat.ldb", ""); },
     {kCatalogs + "default_cat.mdb — открыт в AutoCAD Electrical"}},
    {"LibsFolderMissingAndSourceMissing",
     [](InstallationTest& t) {
       // A missing target folder is listed ahead of a missing source, whatever the order in which
       // the case breaks them.
       t.LibsDir() = "C:\\Нет\\Libs\\";
       t.Files().DeleteFile(kInstaller + "TORV_install.mdb");
     },
     {"C:\\Нет\\Libs\\ — папка не найдена", kInstaller + "TORV_install.mdb — не найден"}},
};

INSTANTIATE_TEST_SUITE_P(Installation, WriteCheckCases, ::testing::ValuesIn(kWriteCheckCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace torv::catalog::testing
