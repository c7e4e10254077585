#pragma once

#include <functional>

#include "platform/dialogs.h"
#include "platform/front_end.h"

namespace torv::installer {

// Runs the commands and reports what escapes them. A command started on its
// own ends at a failing step and the error's text is shown as an error box;
// the program goes on with the state reached. A command run by another one
// (a catalog path set by code runs its change at once) passes its error on
// to that caller, which then ends too.
//
// A long command lets the front end handle its input while it runs. Until it
// ends, every other command started from there is refused, but for the
// watcher of the unpack: one command at a time works on the connections and
// the target. The front end's controls are disabled for that time.
class HandlerRunner {
 public:
  HandlerRunner(platform::Dialogs& dialogs, platform::CommandView& loop) : dialogs_(dialogs), loop_(loop) {}

  enum class Kind {
    kShort,    // refused while a long command runs
    kLong,     // handles pending input; refused while another runs
    kWatcher,  // runs at any time
  };
  void Run(const std::function<void()>& command, Kind kind = Kind::kShort);
  // Lets the front end handle its waiting input; a command started there is
  // reported as one started on its own.
  void ProcessPendingEvents();
  // A long command is running.
  bool Busy() const { return busy_; }

 private:
  platform::Dialogs& dialogs_;
  platform::CommandView& loop_;
  int depth_ = 0;
  bool busy_ = false;
};

}  // namespace torv::installer
