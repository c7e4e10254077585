// The version of AutoCAD Electrical follows the catalog's own "Acade NNNN"
// folder, never a year elsewhere in its path (a user name, an archive), at
// the start and at each switch: the core started on such machines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "installer/installer.h"
#include "platform/network.h"
#include "platform/posix/simulation.h"
#include "platform/signature.h"
#include "settings/ini_file.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"
#include "tests/installer/fake_view.h"

namespace torv::installer {
namespace {

namespace fs = std::filesystem;
using fixtures::Workstation;

fs::path MakeRoot() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/torv-version-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
  return pattern;
}

std::string CatalogOf(const std::string& documents, const std::string& year) {
  return documents + "\\Acade " + year + "\\AeData\\ru-RU\\Catalogs\\default_cat.mdb";
}

// A workstation with a profile folder of its own, the core started on it.
class StartedCore {
 public:
  StartedCore(const std::string& profile, const std::function<void(const Workstation&)>& prepare)
      : root_(MakeRoot()),
        machine_(root_, {profile, std::string(Workstation::kPublicFolder),
                         std::string(Workstation::kInstallerDirectory)}) {
    machine_.InstallProductData();
    machine_.AddMakerPayload();
    machine_.AddInventorLibrary(2019);
    machine_.WriteConfigIni("[Download]\r\nServer=127.0.0.1:9\r\n");
    prepare(machine_);
    system_ = platform::posix::CreateSimulatedServices(machine_.Simulation());
    services_.emplace(system_->Bind({user_, *network_, *verifier_}));
    core_ = std::make_unique<Installer>(*services_, view_.Roles());
    core_->Start();
  }
  ~StartedCore() {
    core_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void Choose(const std::string& year) { core_->UseVersion(year); }
  std::string Stored(const std::string& key) const {
    return settings::IniFile(services_->files, std::string(Workstation::kInstallerDirectory) + "config.ini")
        .Read("BASE", key);
  }

  fs::path root_;
  Workstation machine_;
  std::unique_ptr<platform::SystemServices> system_;
  std::unique_ptr<platform::Network> network_ = platform::CreateNetwork();
  std::unique_ptr<platform::SignatureVerifier> verifier_ = platform::CreateSignatureVerifier();
  std::optional<platform::Services> services_;
  fixtures::ScriptedUser user_;
  FakeView view_;
  std::unique_ptr<Installer> core_;
};

void AddVersion(const Workstation& machine, const std::string& year, const std::string& release) {
  machine.AddAcadVersion(year, release, {"rus"});
  machine.AddMenuFile(year, release, "rus");
  machine.AddLibraries(year);
  machine.FillAcadCatalog(machine.AddCatalogDatabases(year, "ru-RU"));
}

TEST(CatalogVersionTest, AYearInTheUserNameIsNotTheVersion) {
  const std::string profile = "C:\\Users\\Ivanov2019";
  StartedCore started(profile, [](const Workstation& machine) {
    AddVersion(machine, "2017", "R21.0");
    machine.AddCatalogDatabases("2016", "ru-RU");
  });
  const InstallerState& state = started.core_->State();

  EXPECT_EQ(started.view_.version, "2017");
  EXPECT_EQ(state.AcadVersion, "2017");
  EXPECT_EQ(started.view_.catalogPath, CatalogOf(profile + "\\Documents", "2017"));
  EXPECT_EQ(state.SupportDir,
            profile + "\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2017\\R21.0\\rus\\Support\\");
  EXPECT_EQ(started.Stored("PATH_EXTRA"),
            profile + "\\Documents\\Acade 2017\\AeData\\ru-RU\\Catalogs\\footprint_lookup.mdb");
  started.core_->UseGroups({"TRMS"});
  const catalog::CommandOutcome installed = started.core_->Install();
  EXPECT_TRUE(installed.finished);
  EXPECT_EQ(installed.errors, 0);

  started.Choose("2016");
  EXPECT_EQ(started.view_.catalogPath, CatalogOf(profile + "\\Documents", "2016"));
  EXPECT_EQ(started.view_.version, "2016");
  EXPECT_EQ(state.AcadVersion, "2016");
}

TEST(CatalogVersionTest, TheSwitchReplacesTheYearOfTheCatalogsFolderOnly) {
  const std::string profile = "C:\\Users\\u2017";
  StartedCore started(profile, [](const Workstation& machine) {
    AddVersion(machine, "2016", "R20.0");
    AddVersion(machine, "2017", "R21.0");
  });
  ASSERT_EQ(started.view_.catalogPath, CatalogOf(profile + "\\Documents", "2017"));

  started.Choose("2016");
  EXPECT_EQ(started.view_.catalogPath, CatalogOf(profile + "\\Documents", "2016"));
  EXPECT_EQ(started.view_.version, "2016");
  started.Choose("2017");
  EXPECT_EQ(started.view_.catalogPath, CatalogOf(profile + "\\Documents", "2017"));
  EXPECT_EQ(started.view_.version, "2017");
  EXPECT_EQ(started.core_->State().AcadVersion, "2017");
  EXPECT_EQ(started.core_->State().AcadRelease, "R21.0");
}

TEST(CatalogVersionTest, AStoredCatalogInAFolderNamedAfterAnotherYearKeepsItsOwnVersion) {
  const std::string profile(Workstation::kUserProfile);
  const std::string stored = CatalogOf("D:\\Архив 2016", "2019");
  StartedCore started(profile, [&](const Workstation& machine) {
    machine.AddAcadVersion("2019", "R23.0", {"rus"});
    machine.AddMenuFile("2019", "R23.0", "rus");
    machine.AddLibraries("2019");
    machine.FillAcadCatalog(stored);
    machine.WriteFootprintTable("D:\\Архив 2016\\Acade 2019\\AeData\\ru-RU\\Catalogs\\footprint_lookup.mdb",
                                "SIEMENS", {"3RV2011"});
    machine.WriteConfigIni("[Download]\r\nServer=127.0.0.1:9\r\n[BASE]\r\nPATH=" + stored + "\r\n");
  });
  const InstallerState& state = started.core_->State();

  EXPECT_EQ(started.view_.catalogPath, stored);
  EXPECT_EQ(started.view_.version, "2019");
  EXPECT_EQ(state.AcadVersion, "2019");
  EXPECT_EQ(state.AcadRelease, "R23.0");
  EXPECT_EQ(state.LibsDir, "C:\\Users\\Public\\Documents\\Autodesk\\Acade 2019\\Libs\\iec2\\");
  started.core_->UseGroups({"TRMS"});
  const catalog::CommandOutcome installed = started.core_->Install();
  EXPECT_TRUE(installed.finished);
  EXPECT_EQ(installed.errors, 0);
  EXPECT_FALSE(started.machine_.Exists(profile + "\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2016"));
}

}  // namespace
}  // namespace torv::installer
