#pragma once

#include <functional>

#include "installer/installer_view.h"
#include "platform/dialogs.h"

namespace torv::installer {

// Runs the commands and reports what escapes them. A command started on its
// own ends at a failing step and the error's text is shown as an error box;
// the program goes on with the state reached. A command run by another one
// (a catalog path set by code runs its change at once) passes its error on
// to that caller, which then ends too.
class HandlerRunner {
 public:
  HandlerRunner(platform::Dialogs& dialogs, PendingEvents& events) : dialogs_(dialogs), events_(events) {}

  void Run(const std::function<void()>& command);
  // Lets the front end handle its waiting input; a command started there is
  // reported as one started on its own.
  void ProcessPendingEvents();

 private:
  platform::Dialogs& dialogs_;
  PendingEvents& events_;
  int depth_ = 0;
};

}  // namespace torv::installer
