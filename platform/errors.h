#pragma once

#include <stdexcept>
#include <string>

namespace torv::platform {

// A failed outside operation (file, folder, process). The message is Russian,
// a lead text followed by the details, ready to be shown to the user.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that cannot be represented where fixed bytes are required.
class EncodingError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// Runs 'action' for a step whose failures the product leaves unreported (a
// file that is not copied or not deleted stays as it is): a PlatformError it
// throws is dropped, anything else goes on.
template <typename Action>
void IgnoringFailure(Action action) {
  try {
    action();
  } catch (const PlatformError&) {
  }
}

}  // namespace torv::platform
