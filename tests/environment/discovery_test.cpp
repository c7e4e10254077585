/*
 * Checks how the discovery code finds the installed program version, release, language, support
 * folders and catalog databases by looking through folders of a simulated workstation. A test lays
 * out folders and files on a Workstation, runs DiscoverEnvironment or DiscoverCatalogPaths over a
 * PosixFileSystem that maps its drives, and then compares the plain result in AcadTarget with what
 * the fake controls show. The catalog tests skip the first step and set its results by hand,
 * because the catalog search starts from the version and language already chosen. They also look
 * at config.ini, which is both an input of that search and a place it writes to.
 */
#include "environment/discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/posix/drive_map.h"
#include "platform/posix/posix_environment.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_known_folders.h"
#include "tests/environment/fake_target_fields.h"
#include "tests/fixtures/workstation.h"

namespace torv::environment {
namespace {

using fixtures::Workstation;
const std::string kProfile(Workstation::kUserProfile);
const std::string kPublic(Workstation::kPublicFolder);

// The two objects that discovery fills, kept together because one finding often has to appear in
// both, as the version does in target.AcadVersion and controls.version.
struct Discovered {
  AcadTarget target;
  FakeTargetFields controls;
};

class DiscoveryTest : public ::testing::Test {
 protected:
  // The units go into the controls before the call because discovery reads them to choose the menu
  // file. With the default empty units, MenuFilePath stays empty.
  Discovered Discover(const std::string& profile = kProfile, const std::string& publicDir = kPublic,
                      const std::string& units = "") {
    Discovered result;
    result.controls.units = units;
    DiscoverEnvironment(files, ProfileFolders(profile), publicDir, result.target, result.controls);
    return result;
  }

  // Must stay declared before files: members are initialised in declaration order, and files takes
  // its drive map from machine.DrivesRoot().
  Workstation machine;
  platform::posix::PosixFileSystem files{platform::posix::DriveMap(machine.DrivesRoot()),
                                         std::string(Workstation::kInstallerDirectory)};
};

TEST_F(DiscoveryTest, FindsVersionReleaseLanguageAndFolders) {
  machine.AddAcadVersion("2018", "R22.0", {"rus"});
  const auto found = Discover();
  const std::string appData = kProfile + "\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0";
  EXPECT_EQ(found.target.AcadVersion, "2018");
  EXPECT_EQ(found.controls.version, "2018");
  EXPECT_EQ(found.target.AcadRelease, "R22.0");
  EXPECT_EQ(found.target.AcadLanguage, "rus");
  EXPECT_EQ(found.controls.language, "rus");
  // Found folders are expected with a closing backslash, so a file name can be appended directly.
  EXPECT_EQ(found.target.SupportDir, appData + "\\rus\\Support\\");
  EXPECT_EQ(found.target.ImagesDir, appData + "\\rus\\Support\\Images\\");
  EXPECT_EQ(found.target.LibsDir, kPublic + "\\Documents\\Autodesk\\Acade 2018\\Libs\\iec2\\");
  EXPECT_EQ(found.target.MenuFilePath, "");
}

TEST_F(DiscoveryTest, FolderThatCannotBeListedGivesNoEntries) {
  machine.AddAcadVersion("2018", "R22.0", {"rus"});
  const std::string autodesk = kProfile + "\\AppData\\Roaming\\Autodesk";
  // Root reads any folder; a folder without read bits is one the user may
  // not list.
  const auto locked = std::filesystem::perms::none;
  // Only the innermost folder is locked. Release and language come from the names of the levels
  // above it, so they are still found, while both folders that depend on listing Support stay
  // empty.
  std::filesystem::permissions(machine.Native(autodesk + "\\AutoCAD Electrical 2018\\R22.0\\rus\\Support"),
                               locked);
  const auto lockedSupport = Discover();
  EXPECT_EQ(lockedSupport.target.AcadRelease, "R22.0");
  EXPECT_EQ(lockedSupport.target.AcadLanguage, "rus");
  EXPECT_EQ(lockedSupport.target.SupportDir, "");
  EXPECT_EQ(lockedSupport.target.ImagesDir, "");

  // Locking the parent hides the version folder's name itself. LibsDir is then empty too, although
  // it lies under the public folder, because its path contains the version.
  std::filesystem::permissions(machine.Native(autodesk), locked);
  const auto lockedAutodesk = Discover();
  EXPECT_EQ(lockedAutodesk.target.AcadVersion, "");
  EXPECT_EQ(lockedAutodesk.target.LibsDir, "");
}

TEST_F(DiscoveryTest, NothingInstalledLeavesEverythingEmpty) {
  const auto found = Discover();
  EXPECT_EQ(found.target.AcadVersion, "");
  EXPECT_EQ(found.controls.version, "");
  EXPECT_EQ(found.target.AcadRelease, "");
  EXPECT_EQ(found.target.LibsDir, "");
  EXPECT_EQ(found.target.SupportDir, "");
  EXPECT_EQ(found.controls.modelFolder, "");
}

// The installation and the library do exist here, unlike in the test above, so the empty results
// come from the empty profile and public paths alone.
TEST_F(DiscoveryTest, UnsetProfileAndPublicFindNothing) {
  machine.AddAcadVersion("2018", "R22.0", {"rus"});
  machine.AddInventorLibrary(2019);
  const auto found = Discover("", "");
  EXPECT_EQ(found.target.AcadVersion, "");
  EXPECT_EQ(found.controls.modelFolder, "");
}

TEST_F(DiscoveryTest, VersionFolderNames) {
  struct Case {
    std::vector<std::string> folders;
    std::string version;
  };
  // Of several matching folders the last in name order wins, so 2019 beats 2018 whatever the order
  // of creation. Text after the year is ignored, but the name must match in letter case and
  // contain a year; folders of other programs do not count.
  const std::vector<Case> cases = {
      {{"AutoCAD Electrical 2018", "AutoCAD Electrical 2019"}, "2019"},
      {{"AutoCAD Electrical 2019", "AutoCAD Electrical 2017"}, "2019"},  // listed in name order
      {{"AutoCAD Electrical 2018 (x64)"}, "2018"},
      {{"autocad electrical 2019"}, ""},
      {{"AutoCAD Electrical"}, ""},
      {{"Inventor 2019", "AutoCAD Electrical 2016"}, "2016"},
  };
  for (const auto& c : cases) {
    // A new machine for each case keeps folders from leaking into the next one: the 2019 folder of
    // the first case would otherwise beat the 2018 expected in the third.
    Workstation local;
    for (const auto& folder : c.folders) {
      local.MakeFolder(kProfile + "\\AppData\\Roaming\\Autodesk\\" + folder);
    }
    platform::posix::PosixFileSystem localFiles(platform::posix::DriveMap(local.DrivesRoot()),
                                                std::string(Workstation::kInstallerDirectory));
    AcadTarget target;
    FakeTargetFields controls;
    DiscoverEnvironment(localFiles, ProfileFolders(kProfile), kPublic, target, controls);
    EXPECT_EQ(target.AcadVersion, c.version) << c.folders.front();
  }
}

// R23.1 is chosen over R23.0, and the language is then taken from the chosen release, where rus is
// preferred to the enu beside it.
TEST_F(DiscoveryTest, LastReleaseAndRussianWin) {
  machine.AddAcadVersion("2019", "R23.0", {"enu"});
  machine.AddAcadVersion("2019", "R23.1", {"enu", "rus"});
  const auto found = Discover();
  EXPECT_EQ(found.target.AcadRelease, "R23.1");
  EXPECT_EQ(found.target.AcadLanguage, "rus");
  EXPECT_EQ(found.controls.language, "rus");
}

TEST_F(DiscoveryTest, SupportAndImagesFolders) {
  const std::string support =
      kProfile + "\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0\\enu\\Support";
  struct Case {
    std::vector<std::string> folders;
    bool onlyFile;
    std::string supportDir;
    std::string imagesDir;
  };
  // The Images folder is recognised as "IMAGES" but not as "images", and the result is spelled
  // "Images" either way. A missing Images folder leaves SupportDir valid.
  const std::vector<Case> cases = {
      {{"Profiles", "IMAGES"}, false, support + "\\", support + "\\Images\\"},
      {{"Profiles", "images"}, false, support + "\\", ""},
      {{"Profiles"}, false, support + "\\", ""},
      {{}, true, "", ""},
  };
  for (const auto& c : cases) {
    Workstation local;
    local.MakeFolder(kProfile + "\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0");
    for (const auto& folder : c.folders) local.MakeFolder(support + "\\" + folder);
    // Support then holds a file but no subfolder, which is expected to count as no support folder
    // at all.
    if (c.onlyFile) local.WriteFile(support + "\\ACE_IEC_MENU.DAT", "");
    platform::posix::PosixFileSystem localFiles(platform::posix::DriveMap(local.DrivesRoot()),
                                                std::string(Workstation::kInstallerDirectory));
    AcadTarget target;
    target.AcadLanguage = "enu";
    FakeTargetFields controls;
    DiscoverEnvironment(localFiles, ProfileFolders(kProfile), kPublic, target, controls);
    EXPECT_EQ(target.SupportDir, c.supportDir);
    EXPECT_EQ(target.ImagesDir, c.imagesDir);
  }
}

TEST_F(DiscoveryTest, NewestInventorLibraryUpTo2030) {
  // 2031 lies above the limit and is passed over, and 2019 beats 2017. No program version is
  // installed here, so the library search does not depend on one.
  for (int year : {2017, 2019, 2031}) machine.AddInventorLibrary(year);
  EXPECT_EQ(Discover().controls.modelFolder,
            kPublic + "\\Documents\\Autodesk\\Inventor Electrical Library 2019\\");
}

TEST_F(DiscoveryTest, UnitsChoiceNamesTheMenuFile) {
  machine.AddAcadVersion("2018", "R22.0", {"rus"});
  const std::string support =
      kProfile + "\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0\\rus\\Support\\";
  // Metres select the IEC menu and inches the NFPA menu. An unknown unit, as in the last line,
  // gives no path instead of a default.
  EXPECT_EQ(Discover(kProfile, kPublic, "метр").target.MenuFilePath, support + "ACE_IEC_MENU.DAT");
  EXPECT_EQ(Discover(kProfile, kPublic, "дюйм").target.MenuFilePath, support + "ACE_NFPA_MENU.DAT");
  EXPECT_EQ(Discover(kProfile, kPublic, "миля").target.MenuFilePath, "");
}

// Companies keep AppData and Documents on a server: AutoCAD Electrical is
// found under %APPDATA% and its catalog under the Documents folder that
// Windows reports, both outside the profile.
TEST_F(DiscoveryTest, RedirectedAppDataAndDocumentsAreSearchedToo) {
  const std::string appData = "D:\\Перемещённые\\Инженер\\AppData";
  const std::string documents = "D:\\Перемещённые\\Инженер\\Мои документы";
  const std::string release = appData + "\\Autodesk\\AutoCAD Electrical 2019\\R23.0";
  // Nothing is created below kProfile, so whatever is found must come from the redirected folders.
  machine.MakeFolder(release + "\\rus\\Support\\Profiles");
  machine.MakeFolder(release + "\\rus\\Support\\Images");
  const std::string catalog = documents + "\\Acade 2019\\AeData\\ru-RU\\Catalogs\\default_cat.mdb";
  machine.WriteFile(catalog, "");
  // The simulation's knob for the folder SHGetKnownFolderPath reports.
  platform::posix::PosixEnvironment environment({{"APPDATA", appData}, {"TORV_DOCUMENTS", documents}});
  platform::posix::PosixKnownFolders knownFolders(environment);
  const UserFolders folders = FindUserFolders(environment, knownFolders, kProfile);
  EXPECT_EQ(folders.appData, appData);
  EXPECT_EQ(folders.documents, documents);

  // Calls discovery directly because the Discover helper builds its folders from the profile and
  // would miss the redirected ones.
  Discovered found;
  DiscoverEnvironment(files, folders, kPublic, found.target, found.controls);
  EXPECT_EQ(found.target.AcadVersion, "2019");
  EXPECT_EQ(found.target.AcadRelease, "R23.0");
  EXPECT_EQ(found.target.AcadLanguage, "rus");
  EXPECT_EQ(found.target.SupportDir, release + "\\rus\\Support\\");
  EXPECT_EQ(found.target.ImagesDir, release + "\\rus\\Support\\Images\\");

  // The language selector decides which locale folder the catalog search looks in: rus leads to
  // ru-RU.
  found.controls.language = "rus";
  settings::IniFile ini(files, std::string(Workstation::kInstallerDirectory) + "config.ini");
  DiscoverCatalogPaths(files, folders, ini, found.target, found.controls);
  EXPECT_EQ(found.controls.catalogPath, catalog);
  // The found path is stored as well as shown, although no config.ini was written beforehand.
  EXPECT_EQ(ini.Read("BASE", "PATH"), catalog);
}

// Without redirection the profile's own folders are the user's folders.
TEST_F(DiscoveryTest, UnredirectedFoldersAreTheProfilesOwn) {
  // Neither APPDATA nor TORV_DOCUMENTS is set, which makes FindUserFolders fall back to folders
  // below the profile.
  platform::posix::PosixEnvironment environment({{"USERPROFILE", kProfile}});
  platform::posix::PosixKnownFolders knownFolders(environment);
  const UserFolders folders = FindUserFolders(environment, knownFolders, kProfile);
  EXPECT_EQ(folders.appData, kProfile + "\\AppData\\Roaming");
  EXPECT_EQ(folders.documents, kProfile + "\\Documents");
}

// Starts the catalog search from a known state: version 2018 and Russian are set directly, without
// running DiscoverEnvironment, and path changes are recorded in the order they happen.
class CatalogPathsTest : public DiscoveryTest {
 protected:
  void SetUp() override {
    machine.AddAcadVersion("2018", "R22.0", {"rus"});
    found.controls.language = "rus";
    found.target.AcadVersion = "2018";
    found.controls.onCatalogPathChange = [this](const std::string& path) { changesSeen.push_back(path); };
  }
  void DiscoverPaths() {
    settings::IniFile ini(files, std::string(Workstation::kInstallerDirectory) + "config.ini");
    DiscoverCatalogPaths(files, ProfileFolders(kProfile), ini, found.target, found.controls);
  }
  // Opens config.ini through a new IniFile, so the value checked is the one in the file and not
  // one held by the object DiscoverPaths used.
  std::string Stored(const std::string& key) {
    return settings::IniFile(files, std::string(Workstation::kInstallerDirectory) + "config.ini")
        .Read("BASE", key);
  }

  Discovered found;
  std::vector<std::string> changesSeen;
};

TEST_F(CatalogPathsTest, MyDocumentsCandidateIsWrittenLast) {
  const std::string documents = machine.AddCatalogDatabases("2018", "ru-RU", "Documents");
  const std::string myDocuments = machine.AddCatalogDatabases("2018", "ru-RU", "My Documents");
  DiscoverPaths();
  EXPECT_EQ(found.controls.catalogPath, myDocuments);
  // Both candidates are applied in turn, so the change handler runs twice and the later path is
  // the one that stays.
  EXPECT_EQ(changesSeen, (std::vector<std::string>{documents, myDocuments}));
  EXPECT_EQ(Stored("PATH"), myDocuments);
  // The companion database is stored too, and its path comes from the same winning folder as PATH.
  EXPECT_EQ(Stored("PATH_EXTRA"),
            kProfile + "\\My Documents\\Acade 2018\\AeData\\ru-RU\\Catalogs\\footprint_lookup.mdb");
}

TEST_F(CatalogPathsTest, LanguageSwitchedByTheChangeHandlerCounts) {
  const std::string russian = machine.AddCatalogDatabases("2018", "ru-RU");
  const std::string english = machine.AddCatalogDatabases("2018", "en-US");
  // Replaces the handler from SetUp, so it has to record the path itself. Switching to enu in the
  // middle of the search makes the en-US database the next candidate, which shows that the
  // language is read again after a change and not just once at the start.
  found.controls.onCatalogPathChange = [this, russian](const std::string& path) {
    changesSeen.push_back(path);
    if (path == russian) found.controls.ShowLanguage("enu");
  };
  DiscoverPaths();
  EXPECT_EQ(changesSeen, (std::vector<std::string>{russian, english}));
}

TEST_F(CatalogPathsTest, StoredPathAppliesWithItsYearAndLocale) {
  struct Case {
    std::string stored;
    std::string version;
    std::string selector;  // the version selector afterwards
    std::string language;
  };
  // The year comes from the folder "Acade NNNN" and not from other digits: "D:\2016\Acade 2018"
  // gives 2018. The locale folder gives the language, en-US becoming enu, and without one the
  // language stays empty.
  const std::vector<Case> cases = {
      {"D:\\Базы\\Acade 2017\\en-US\\default_cat.mdb", "2017", "2017", "enu"},
      {"D:\\2016\\Acade 2018\\ru-RU\\default_cat.mdb", "2018", "2018", "rus"},
      {"D:\\Архив 2016\\Acade 2019\\ru-RU\\default_cat.mdb", "2019", "2019", "rus"},
      // No folder "Acade NNNN": the version stays as it was.
      {"D:\\Пользователь2016\\default_cat.mdb", "2018", "", ""},
      {"D:\\Acade 2019\\default_cat.mdb", "2019", "2019", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The file has to exist, since a stored path to a missing file is ignored.
    machine.WriteFile(c.stored, "");
    machine.WriteConfigIni("[BASE]\r\nPATH=" + c.stored + "\r\n");
    // The cases share one machine and one result, so the fields are reset each time. Without this
    // the 2019 set by the third case would still be there in the fourth, which expects 2018 to be
    // left alone.
    found.target.AcadLanguage.clear();
    found.controls.version.clear();
    found.controls.catalogPath.clear();
    found.controls.language = "enu";  // no en-US candidate exists
    found.target.AcadVersion = "2018";
    DiscoverPaths();
    EXPECT_EQ(found.controls.catalogPath, c.stored);
    EXPECT_EQ(found.target.AcadVersion, c.version);
    EXPECT_EQ(found.controls.version, c.selector);
    EXPECT_EQ(found.target.AcadLanguage, c.language);
  }
}

TEST_F(CatalogPathsTest, StoredPathOfMissingFileChangesNothing) {
  machine.WriteConfigIni("[BASE]\r\nPATH=D:\\нет\\default_cat.mdb\r\n");
  DiscoverPaths();
  EXPECT_EQ(found.controls.catalogPath, "");
  // The handler must not run either, so a stale entry in config.ini causes no visible change.
  EXPECT_TRUE(changesSeen.empty());
}

// A database found in the standard place takes precedence over an existing stored path and
// replaces it in config.ini, so the earlier choice is not kept.
TEST_F(CatalogPathsTest, FoundCandidateOverwritesThePickedPath) {
  const std::string standard = machine.AddCatalogDatabases("2018", "ru-RU");
  machine.WriteFile("D:\\Моя база\\default_cat.mdb", "");
  machine.WriteConfigIni("[BASE]\r\nPATH=D:\\Моя база\\default_cat.mdb\r\n");
  DiscoverPaths();
  EXPECT_EQ(found.controls.catalogPath, standard);
  EXPECT_EQ(Stored("PATH"), standard);
}

}  // namespace
}  // namespace torv::environment
