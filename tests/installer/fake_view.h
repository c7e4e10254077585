#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/front_end.h"
#include "tests/fixtures/shown_choices.h"

namespace torv::installer {

// A front end without widgets: every role keeps what the core shows in a
// field that a test reads or sets.
struct FakeView : fixtures::ShownChoices, platform::CommandView {
  platform::FrontEnd Roles() { return {*this, *this}; }

  void SetProgressMaximum(int maximum) override { progressMaximum = maximum; }
  void SetProgressPosition(int position) override { progressPosition = position; }
  void SetPanelText(int panel, const std::string& text) override { panels.at(panel) = text; }
  void SetPanelWidth(int, int) override {}
  void StartUnpackTimer() override { unpackTimerRunning = true; }
  void StopUnpackTimer() override { unpackTimerRunning = false; }
  void ProcessPendingEvents() override {
    if (pendingEvent) std::exchange(pendingEvent, nullptr)();
  }
  void EnableCommands(bool enabled) override { commandsEnabled = enabled; }

  int progressMaximum = 0;
  int progressPosition = 0;
  std::vector<std::string> panels = std::vector<std::string>(5);
  bool unpackTimerRunning = false;
  bool commandsEnabled = true;
  // Input waiting for the next processing of pending events; runs once.
  std::function<void()> pendingEvent;
};

}  // namespace torv::installer
