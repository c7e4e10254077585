/*
 * Stands in for the installer's window in tests: the core talks to eleven view roles, and one
 * object plays them all over plain fields. Where a role both shows and reads a value, the two
 * methods share one field, so what the core shows is also what it later reads as the user's
 * choice, unless a test overwrites the field in between. Changing a field notifies nobody; a test
 * sets it and then runs the command that reads it.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "installer/installer_view.h"

namespace torv::installer {

// A front end without widgets: every role keeps what the core shows in a
// field that a test reads or sets.
struct FakeView : CatalogPathField,
                  VersionSelectors,
                  TemplateField,
                  GroupChoice,
                  ModelFolder,
                  Progress,
                  StatusPanels,
                  UnpackTimer,
                  UpdateDateField,
                  PendingEvents,
                  CommandControls {
  InstallerView Roles() {
    return {*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this};
  }

  std::string CatalogPath() const override { return catalogPath; }
  void ShowCatalogPath(const std::string& path) override { catalogPath = path; }
  std::string ChosenVersion() const override { return version; }
  void ShowVersion(const std::string& text) override { version = text; }
  std::string ChosenLanguage() const override { return language; }
  void ShowLanguage(const std::string& text) override { language = text; }
  std::string ChosenUnits() const override { return units; }
  std::string ShownTemplatePath() const override { return templatePath; }
  void ShowTemplatePath(const std::string& path) override { templatePath = path; }
  std::vector<std::string> ChosenGroups() const override { return groups; }
  bool ModelsWanted() const override { return modelsWanted; }
  std::string ModelFolderPath() const override { return modelFolder; }
  void ShowModelFolder(const std::string& folder) override { modelFolder = folder; }
  void SetProgressMaximum(int maximum) override { progressMaximum = maximum; }
  void SetProgressPosition(int position) override { progressPosition = position; }
  // Panels are numbered 0 to 4; at() throws std::out_of_range for another number instead of
  // writing past the vector.
  void SetPanelText(int panel, const std::string& text) override { panels.at(panel) = text; }
  void SetPanelWidth(int, int) override {}
  void StartUnpackTimer() override { unpackTimerRunning = true; }
  void StopUnpackTimer() override { unpackTimerRunning = false; }
  void ShowUpdateDate(const std::string& text) override { updateDate = text; }
  void ProcessPendingEvents() override {
    // The field is emptied before the callable runs, so a callback that processes pending events
    // again does not start itself a second time, and it may store a successor.
    if (pendingEvent) std::exchange(pendingEvent, nullptr)();
  }

  void EnableCommands(bool enabled) override { commandsEnabled = enabled; }

  std::string catalogPath;
  std::string version;
  std::string language;
  std::string units;
  std::string templatePath;
  std::vector<std::string> groups;
  bool modelsWanted = false;
  std::string modelFolder;
  int progressMaximum = 0;
  int progressPosition = 0;
  std::vector<std::string> panels = std::vector<std::string>(5);
  bool unpackTimerRunning = false;
  std::string updateDate = "Edit3";
  bool commandsEnabled = true;
  // Input waiting for the next processing of pending events; runs once.
  std::function<void()> pendingEvent;
};

}  // namespace torv::installer
