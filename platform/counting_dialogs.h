#pragma once

#include "platform/dialogs.h"

namespace torv::platform {

// The user's dialogs, counting the error boxes shown through them: a command
// that showed any reports that it ended with errors, not with success.
class CountingDialogs : public Dialogs {
 public:
  explicit CountingDialogs(Dialogs& shown) : shown_(shown) {}

  MessageButton Show(const MessageBox& box) override {
    if (box.kind == MessageKind::Error) ++errors_;
    return shown_.Show(box);
  }
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override {
    return shown_.OpenFile(request);
  }
  std::optional<std::string> SelectFolder(const std::string& initialDirectory) override {
    return shown_.SelectFolder(initialDirectory);
  }

  int ErrorCount() const { return errors_; }
  void ResetErrorCount() { errors_ = 0; }

 private:
  Dialogs& shown_;
  int errors_ = 0;
};

}  // namespace torv::platform
