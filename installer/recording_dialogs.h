#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace torv::installer {

// The user's dialogs, keeping the text of every box shown while a record is
// open, and the answer to a box of several buttons: the install log holds
// every message of its command. A box shown outside a command (at the start,
// by a choice in the window) goes to the log on its own, with its answer.
class RecordingDialogs : public platform::Dialogs {
 public:
  explicit RecordingDialogs(platform::Dialogs& shown) : shown_(shown) {}

  platform::MessageButton Show(const platform::MessageBox& box) override;
  std::optional<std::string> OpenFile(const platform::FileDialogRequest& request) override {
    return shown_.OpenFile(request);
  }
  std::optional<std::string> SelectFolder(const std::string& initialDirectory) override {
    return shown_.SelectFolder(initialDirectory);
  }

  // Boxes shown from now on are added to 'messages'; nullptr stops it.
  void RecordInto(std::vector<std::string>* messages) { messages_ = messages; }

  using BoxLog = std::function<void(const platform::MessageBox&, platform::MessageButton answer)>;
  // Where the boxes shown outside a record go.
  void LogOthersWith(BoxLog log) { log_ = std::move(log); }

 private:
  platform::Dialogs& shown_;
  std::vector<std::string>* messages_ = nullptr;
  BoxLog log_;
  // A box that the log itself shows (it could not be written) is not logged.
  bool logging_ = false;
};

}  // namespace torv::installer
