#pragma once

#include <string>
#include <vector>

#include "installer/installer_view.h"
#include "platform/console.h"

namespace torv::console {

// The front end of the unattended program: the roles hold what the options
// and the startup set, and the progress goes to the error stream, as a bar
// on a terminal and as plain lines elsewhere.
class ConsoleView : installer::CatalogPathField,
                    installer::VersionSelectors,
                    installer::TemplateField,
                    installer::GroupChoice,
                    installer::ModelFolder,
                    installer::Progress,
                    installer::StatusPanels,
                    installer::UnpackTimer,
                    installer::UpdateDateField,
                    installer::PendingEvents,
                    installer::CommandControls {
 public:
  ConsoleView(platform::Console& console, std::vector<std::string> groupCaptions, bool modelsWanted);

  installer::InstallerView Roles();

  // What the user would choose in the window's controls.
  void ChooseVersion(const std::string& version) { version_ = version; }
  void ChooseLanguage(const std::string& language) { language_ = language; }
  bool UnpackTimerRunning() const { return unpackTimerRunning_; }

  std::string CatalogPath() const override { return catalogPath_; }
  std::string ChosenVersion() const override { return version_; }
  std::string ChosenLanguage() const override { return language_; }
  std::string ModelFolderPath() const override { return modelFolder_; }

 private:
  void ShowCatalogPath(const std::string& path) override { catalogPath_ = path; }
  void ShowVersion(const std::string& version) override { version_ = version; }
  void ShowLanguage(const std::string& language) override { language_ = language; }
  std::string ChosenUnits() const override { return {}; }
  std::string ShownTemplatePath() const override { return templatePath_; }
  void ShowTemplatePath(const std::string& path) override { templatePath_ = path; }
  std::vector<std::string> ChosenGroups() const override { return groups_; }
  bool ModelsWanted() const override { return modelsWanted_; }
  void ShowModelFolder(const std::string& folder) override { modelFolder_ = folder; }
  void NameProgressStep(const std::string& name, int total) override;
  void SetProgressMaximum(int maximum) override { maximum_ = maximum; }
  void SetProgressPosition(int position) override;
  void SetPanelText(int, const std::string&) override {}
  void SetPanelWidth(int, int) override {}
  void StartUnpackTimer() override { unpackTimerRunning_ = true; }
  void StopUnpackTimer() override { unpackTimerRunning_ = false; }
  void ShowUpdateDate(const std::string&) override {}
  // Nothing comes in while a command runs.
  void ProcessPendingEvents() override {}
  void EnableCommands(bool) override {}

  platform::Console& console_;
  bool terminal_;
  std::string catalogPath_;
  std::string version_;
  std::string language_;
  std::string templatePath_;
  std::vector<std::string> groups_;
  bool modelsWanted_;
  std::string modelFolder_;
  std::string step_;  // the step's name
  int total_ = 0;     // what it counts to; 0: its maximum
  int maximum_ = 0;
  int position_ = 0;
  bool barShown_ = false;
  int shownTenth_ = -1;
  bool unpackTimerRunning_ = false;
};

}  // namespace torv::console
