#pragma once

#include "platform/front_end.h"

namespace torv::bench {

// A command's progress bar where no window shows it.
class NoProgress : public platform::CommandView {
 public:
  void BeginStep(const std::string&, int) override {}
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void ProcessPendingEvents() override {}
};

}  // namespace torv::bench
