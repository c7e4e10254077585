#pragma once

#include <string>

#include "platform/file_system.h"

namespace torv::platform {

// Saves the current directory into 'saved' and puts it back when the scope
// ends, however it ends: a handler that opens a file dialog leaves the
// directory as it found it. A directory that vanished meanwhile is left as
// it is; the handler's own error is the one the user must see.
class CurrentDirectoryGuard {
 public:
  CurrentDirectoryGuard(FileSystem& files, std::string& saved) : files_(files), saved_(saved) {
    saved_ = files_.CurrentDirectory();
  }
  ~CurrentDirectoryGuard() {
    try {
      files_.SetCurrentDirectory(saved_);
    } catch (...) {
      // nothing sensible is left to do
    }
  }
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  FileSystem& files_;
  std::string& saved_;
};

}  // namespace torv::platform
