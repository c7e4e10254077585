#include "installer/recording_dialogs.h"

#include "installer/message_text.h"

namespace torv::installer {

platform::MessageButton RecordingDialogs::Show(const platform::MessageBox& box) {
  if (messages_) {
    messages_->push_back(MessageText(box));
    return shown_.Show(box);
  }
  const platform::MessageButton answer = shown_.Show(box);
  if (log_ && !logging_) {
    logging_ = true;
    log_(box, answer);
    logging_ = false;
  }
  return answer;
}

}  // namespace torv::installer
