#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace torv::platform {

// The root of the errors whose message is meant for the user: Russian, a
// lead text followed by the details, shown as it is. Any other exception
// that escapes (std::logic_error, std::bad_alloc, ...) is a fault of the
// program.
//
// Such an error is
// - reported where the product's sequence guards a step: the step shows its
//   message in an error box and the command goes on;
// - ignored only where the product's rules leave a failure unreported (a
//   download, a file left as it is): that step catches UserError, mostly by
//   running through IgnoringFailure;
// - passed on everywhere else, up to the handler runner, which ends the
//   command there and shows the message.
// A fault of the program is never ignored.
class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed outside operation (file, folder, process, database, network).
class PlatformError : public UserError {
 public:
  using UserError::UserError;
};

// A text that cannot be represented where fixed bytes are required.
class EncodingError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// The text of the general error report for what ended a command: a
// UserError's message as it is, a fault's under a lead text that says so.
std::string ErrorReportText(const std::exception& error);

// Runs 'action' for a step whose failures the product leaves unreported (a
// file that is not copied or not deleted stays as it is): a UserError it
// throws is dropped, anything else goes on.
template <typename Action>
void IgnoringFailure(Action action) {
  try {
    action();
  } catch (const UserError&) {
  }
}

}  // namespace torv::platform
