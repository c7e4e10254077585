#pragma once

#include <string>

namespace torv::platform {

// The front end as the core and its commands see it, in the two roles that
// every front end implements together: the window with its widgets, the
// console program with its options and its output. Like the dialogs, they
// lie outside the core: the core calls them, they call no command back.

// What the user chose, and the fields that show the target. Showing a text
// runs no command; a version or language that no item holds leaves none
// chosen.
class ChoiceView {
 public:
  virtual ~ChoiceView() = default;
  // AutoCAD Electrical's version ("2016".."2019") and language ("rus",
  // "enu") as chosen, and the hidden units choice.
  virtual std::string ChosenVersion() const = 0;
  virtual void ShowVersion(const std::string& version) = 0;
  virtual std::string ChosenLanguage() const = 0;
  virtual void ShowLanguage(const std::string& language) = 0;
  virtual std::string ChosenUnits() const = 0;
  // The catalog database's path, which the core holds.
  virtual void ShowCatalogPath(const std::string& path) = 0;
  // The project template's path as shown to the user.
  virtual std::string ShownTemplatePath() const = 0;
  virtual void ShowTemplatePath(const std::string& path) = 0;
  // Where the 3D models go, and whether they are wanted.
  virtual bool ModelsWanted() const = 0;
  virtual std::string ModelFolderPath() const = 0;
  virtual void ShowModelFolder(const std::string& folder) = 0;
  // The date of the installed data.
  virtual void ShowUpdateDate(const std::string& text) = 0;
};

// How a command shows its work while it runs, and the front end's loop
// around it.
class CommandView {
 public:
  virtual ~CommandView() = default;
  // A step begins, named, with the units it counts to (0: its maximum). A
  // window's bar shows no names; a console prints them.
  virtual void NameProgressStep(const std::string& /*name*/, int /*total*/) {}
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // The status bar's five panels (0 to 4).
  virtual void SetPanelText(int panel, const std::string& text) = 0;
  virtual void SetPanelWidth(int panel, int width) = 0;
  // Lets the front end repaint and handle input in the middle of a long
  // command.
  virtual void ProcessPendingEvents() = 0;
  // The controls that start commands: off while a long command runs.
  virtual void EnableCommands(bool enabled) = 0;
  // While started, the core's CheckUnpack is called about once a second.
  virtual void StartUnpackTimer() = 0;
  virtual void StopUnpackTimer() = 0;
};

// Both roles of one front end. Not owned.
struct FrontEnd {
  ChoiceView& choices;
  CommandView& commands;
};

}  // namespace torv::platform
