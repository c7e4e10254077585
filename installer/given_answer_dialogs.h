#pragma once

#include <string>
#include <utility>

#include "platform/dialogs.h"

namespace torv::installer {

// The user's dialogs with the file or folder dialog answered by the caller:
// a use case given its path runs as the same use case with its dialog,
// message boxes and all.
class GivenAnswerDialogs : public platform::Dialogs {
 public:
  GivenAnswerDialogs(platform::Dialogs& shown, std::string answer)
      : shown_(shown), answer_(std::move(answer)) {}

  platform::MessageButton Show(const platform::MessageBox& box) override { return shown_.Show(box); }
  std::optional<std::string> OpenFile(const platform::FileDialogRequest&) override { return answer_; }
  std::optional<std::string> SelectFolder(const std::string&) override { return answer_; }

 private:
  platform::Dialogs& shown_;
  std::string answer_;
};

}  // namespace torv::installer
