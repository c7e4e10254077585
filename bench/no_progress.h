#pragma once

#include "support_files/progress_view.h"

namespace torv::bench {

// A command's progress bar where no window shows it.
class NoProgress : public ProgressView {
 public:
  void BeginStep(const std::string&, int) override {}
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void ProcessPendingEvents() override {}
};

}  // namespace torv::bench
