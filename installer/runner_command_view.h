#pragma once

#include <string>

#include "installer/handler_runner.h"
#include "platform/front_end.h"

namespace torv::installer {

// The front end's command view as the commands get it: the input handled in
// the middle of a step goes through the handler runner, so that a command
// started there is reported as one started on its own.
class RunnerCommandView : public platform::CommandView {
 public:
  RunnerCommandView(platform::CommandView& view, HandlerRunner& runner) : view_(view), runner_(runner) {}

  void NameProgressStep(const std::string& name, int total) override { view_.NameProgressStep(name, total); }
  void SetProgressMaximum(int maximum) override { view_.SetProgressMaximum(maximum); }
  void SetProgressPosition(int position) override { view_.SetProgressPosition(position); }
  void SetPanelText(int panel, const std::string& text) override { view_.SetPanelText(panel, text); }
  void SetPanelWidth(int panel, int width) override { view_.SetPanelWidth(panel, width); }
  void ProcessPendingEvents() override { runner_.ProcessPendingEvents(); }
  void EnableCommands(bool enabled) override { view_.EnableCommands(enabled); }
  void StartUnpackTimer() override { view_.StartUnpackTimer(); }
  void StopUnpackTimer() override { view_.StopUnpackTimer(); }

 private:
  platform::CommandView& view_;
  HandlerRunner& runner_;
};

}  // namespace torv::installer
