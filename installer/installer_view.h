#pragma once

#include <string>
#include <vector>

namespace torv::installer {

// The roles in which the core sees its front end. Each holds one thing; the
// window implements them with its widgets, the console program with its
// options and its output.

// The catalog database's path.
class CatalogPathField {
 public:
  virtual ~CatalogPathField() = default;
  virtual std::string CatalogPath() const = 0;
  // Shows a path without running the change of the catalog path: the core
  // runs that itself.
  virtual void ShowCatalogPath(const std::string& path) = 0;
};

// AutoCAD Electrical's version ("2016".."2019") and language ("rus", "enu")
// as chosen, and the hidden units choice. Setting a text that no item holds
// leaves no item chosen; setting runs no command.
class VersionSelectors {
 public:
  virtual ~VersionSelectors() = default;
  virtual std::string ChosenVersion() const = 0;
  virtual void ShowVersion(const std::string& version) = 0;
  virtual std::string ChosenLanguage() const = 0;
  virtual void ShowLanguage(const std::string& language) = 0;
  virtual std::string ChosenUnits() const = 0;
};

// The project template's path as shown to the user.
class TemplateField {
 public:
  virtual ~TemplateField() = default;
  virtual std::string ShownTemplatePath() const = 0;
  virtual void ShowTemplatePath(const std::string& path) = 0;
};

// The captions of the product groups the user chose.
class GroupChoice {
 public:
  virtual ~GroupChoice() = default;
  virtual std::vector<std::string> ChosenGroups() const = 0;
};

// Where the 3D models go, and whether they are wanted.
class ModelFolder {
 public:
  virtual ~ModelFolder() = default;
  virtual bool ModelsWanted() const = 0;
  virtual std::string ModelFolderPath() const = 0;
  virtual void ShowModelFolder(const std::string& folder) = 0;
};

class Progress {
 public:
  virtual ~Progress() = default;
  // A step begins, named, with the units it counts to (0: its maximum). A
  // window's bar shows no names; a console prints them.
  virtual void NameProgressStep(const std::string& /*name*/, int /*total*/) {}
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
};

// The status bar's five panels (0 to 4).
class StatusPanels {
 public:
  virtual ~StatusPanels() = default;
  virtual void SetPanelText(int panel, const std::string& text) = 0;
  virtual void SetPanelWidth(int panel, int width) = 0;
};

// Calls CheckUnpack about once a second while started.
class UnpackTimer {
 public:
  virtual ~UnpackTimer() = default;
  virtual void StartUnpackTimer() = 0;
  virtual void StopUnpackTimer() = 0;
};

// The date of the installed data as shown to the user.
class UpdateDateField {
 public:
  virtual ~UpdateDateField() = default;
  virtual void ShowUpdateDate(const std::string& text) = 0;
};

// Lets the front end repaint and handle input in the middle of a long
// command; commands started from there run as if started on their own.
class PendingEvents {
 public:
  virtual ~PendingEvents() = default;
  virtual void ProcessPendingEvents() = 0;
};

// The controls that start commands: off while a long command runs.
class CommandControls {
 public:
  virtual ~CommandControls() = default;
  virtual void EnableCommands(bool enabled) = 0;
};

// The front end as the core sees it. Not owned.
struct InstallerView {
  CatalogPathField& catalogPath;
  VersionSelectors& versions;
  TemplateField& templatePath;
  GroupChoice& groups;
  ModelFolder& models;
  Progress& progress;
  StatusPanels& status;
  UnpackTimer& unpackTimer;
  UpdateDateField& updateDate;
  PendingEvents& events;
  CommandControls& controls;
};

}  // namespace torv::installer
