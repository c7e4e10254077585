#include "installer/handler_runner.h"

#include <exception>

namespace torv::installer {
namespace {

// Restores a value however the scope ends.
class Restore {
 public:
  Restore(int& value, int during) : value_(value), saved_(value) { value_ = during; }
  ~Restore() { value_ = saved_; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  int& value_;
  int saved_;
};

}  // namespace

void HandlerRunner::Run(const std::function<void()>& command) {
  if (depth_ > 0) {
    Restore nested(depth_, depth_ + 1);
    command();
    return;
  }
  try {
    Restore outermost(depth_, 1);
    command();
  } catch (const std::exception& error) {
    dialogs_.Error(error.what());
  }
}

void HandlerRunner::ProcessPendingEvents() {
  Restore fromTheLoop(depth_, 0);
  events_.ProcessPendingEvents();
}

}  // namespace torv::installer
