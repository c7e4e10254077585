#pragma once

#include "platform/front_end.h"

namespace torv::bench {

// A command's progress where no window shows it.
class NoProgress : public platform::CommandView {
 public:
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int) override {}
  void SetPanelText(int, const std::string&) override {}
  void SetPanelWidth(int, int) override {}
  void ProcessPendingEvents() override {}
  void EnableCommands(bool) override {}
  void StartUnpackTimer() override {}
  void StopUnpackTimer() override {}
};

}  // namespace torv::bench
