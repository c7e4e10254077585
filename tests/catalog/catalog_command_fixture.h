/*
 * Sets up a simulated workstation for tests of the catalog commands and builds the command under
 * test from the fixture's fields. The constructor fills the workstation, starts the simulated
 * machine from it, and opens the catalog connection on the machine's database service. A test then
 * changes the fields it cares about, calls Command(), and checks databases, folders and messages
 * through the helpers. The database helpers open a connection set of their own, so they leave the
 * sets handed to the command as they are.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/catalog_command_steps.h"
#include "catalog/database_operations.h"
#include "catalog/product_group_table.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/recorded_progress.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/shown_choices.h"
#include "tests/fixtures/workstation.h"

namespace torv::catalog::testing {

using fixtures::Workstation;

inline const std::string kInstaller(Workstation::kInstallerDirectory);
// The version, release and language in this path repeat what the constructor installs and what
// acadVersion_ and acadRelease_ hold; change them together.
inline const std::string kSupport =
    "C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0\\rus\\Support\\";
inline const std::string kImages = kSupport + "Images\\";
inline const std::string kLibs = "C:\\Users\\Public\\Documents\\Autodesk\\Acade 2018\\Libs\\iec2\\";
inline const std::string kPanel = "C:\\Users\\Public\\Documents\\Autodesk\\Acade 2018\\Libs\\panel\\ТОРВ\\";
inline const std::string kCatalogs = "C:\\Users\\Инженер\\Documents\\Acade 2018\\AeData\\ru-RU\\Catalogs\\";
inline const std::string kModels =
    "C:\\Users\\Public\\Documents\\Autodesk\\Inventor Electrical Library 2019\\";
inline const std::string kMenuEntry = "ТОРВ|IMAGES\\torv.png|$S=M400";

// A workstation with AutoCAD Electrical 2018 (Russian), its catalog holding
// another manufacturer's rows, and the maker's payload in the installer folder.
class CatalogCommandTest : public ::testing::Test {
 protected:
  // Order matters here: services_ points into machine_, and sets_ takes its database service from
  // services_, so neither can be set before the emplace.
  CatalogCommandTest() {
    workstation_.InstallProductData();
    workstation_.AddMakerPayload();
    workstation_.AddAcadVersion("2018", "R22.0", {"rus"});
    menuFile_ = workstation_.AddMenuFile("2018", "R22.0", "rus");
    workstation_.AddLibraries("2018");
    catalogPath_ = workstation_.AddCatalogDatabases("2018", "ru-RU");
    workstation_.FillAcadCatalog(catalogPath_);
    workstation_.AddInventorLibrary(2019);
    machine_.emplace(workstation_.Simulation(), user_);
    services_ = &machine_->Services();
    sets_ = std::make_unique<ConnectionSets>(DatabaseDriver{"SQLite3", services_->databases});
    // The path given to the command and the open connection start on the same file, but a test can
    // change commandCatalog_ without touching the connection.
    commandCatalog_ = catalogPath_;
    sets_->catalog.Connect(catalogPath_);
  }

  // Set the fields before calling this. The two callbacks capture the fixture, so the returned
  // command must not outlive it.
  CatalogCommand Command() {
    return {*sets_,
            services_->files,
            dialogs_,
            choices_,
            progress_,
            {.catalogPath = commandCatalog_,
             .chosenGroupCodes = chosenGroups_,
             .menuFilePath = menuFilePath_,
             .selectedGroupCodes = codes_,
             .supportDir = supportDir_,
             .imagesDir = imagesDir_,
             .libsDir = libsDir_,
             .userProfileDir = userProfileDir_,
             .acadVersion = acadVersion_,
             .acadRelease = acadRelease_},
            // A run that keeps asking for the catalog is cut short.
            [this] {
              // Ten calls pass and the eleventh throws. With no onPick_ set the pick counts as
              // cancelled, because an empty function yields false here.
              if (++pickerRuns_ > 10) throw std::logic_error("the picker came back ten times");
              return onPick_ && onPick_();
            },
            [this] { ++modelSteps_; }};
  }

  // The groups of these captions are chosen.
  void ChooseGroups(const std::vector<std::string>& captions) {
    // Replaces any earlier choice instead of adding to it, and leaves codes_ alone.
    chosenGroups_ = SelectedGroupCodes(captions);
  }

  // "CATALOG|MANUFACTURER" of a table's rows in RECNUM order.
  std::vector<std::string> RowsOf(const std::string& database, const std::string& table) {
    // A separate connection reads what is in the database file, not what is still pending in a
    // transaction on sets_.
    ConnectionSet set(std::make_shared<platform::odbc::Environment>(), sets_->catalog.Driver());
    set.Connect(database);
    const platform::odbc::Rows rows = ReadRows(set, "select * from [" + table + "]");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < rows.Size(); ++i) {
      lines.push_back(rows.Text(i, "CATALOG") + "|" + rows.Text(i, "MANUFACTURER"));
    }
    return lines;
  }
  // Unlike RowsOf this names no columns, so it also suits tables without CATALOG or MANUFACTURER.
  std::size_t CountOf(const std::string& database, const std::string& table) {
    ConnectionSet set(std::make_shared<platform::odbc::Environment>(), sets_->catalog.Driver());
    set.Connect(database);
    return ReadRows(set, "select * from [" + table + "]").Size();
  }
  std::vector<std::string> TablesOf(const std::string& database) {
    ConnectionSet set(std::make_shared<platform::odbc::Environment>(), sets_->catalog.Driver());
    set.Connect(database);
    return ListTables(set);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : user_.messages) texts.push_back(message.text);
    return texts;
  }
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : services_->files.List(folder)) names.push_back(entry.name);
    return names;
  }

  Workstation workstation_;
  fixtures::ScriptedUser user_;
  // Optional so that it can be built in the constructor's body, after the workstation is filled.
  // Declared after workstation_ and user_, which it is built from, and so destroyed before them.
  std::optional<fixtures::BoundServices> machine_;
  platform::Services* services_ = nullptr;  // machine_'s
  std::unique_ptr<ConnectionSets> sets_;
  platform::CountingDialogs dialogs_{user_};
  fixtures::ShownChoices choices_;
  fixtures::RecordedProgress progress_;
  // The user's pick: true when a file was chosen.
  std::function<bool()> onPick_;
  // Not reset between commands, so the limit of ten covers a whole test.
  int pickerRuns_ = 0;
  int modelSteps_ = 0;
  std::string catalogPath_;
  // Where the workstation's menu file is. Commands get menuFilePath_ instead, which stays empty
  // until a test sets it.
  std::string menuFile_;

  // The installer state the commands are given.
  std::string commandCatalog_;
  std::vector<std::string> chosenGroups_;
  std::string menuFilePath_;
  // Starts with a leftover entry, so a test can tell a list that was replaced or cleared from one
  // that was never touched.
  std::vector<std::string> codes_{"stale"};
  std::string supportDir_ = kSupport;
  std::string imagesDir_ = kImages;
  std::string libsDir_ = kLibs;
  std::string userProfileDir_ = std::string(Workstation::kUserProfile);
  std::string acadVersion_ = "2018";
  std::string acadRelease_ = "R22.0";
};

}  // namespace torv::catalog::testing
