#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torv::platform {

enum class MessageKind { Error, Confirmation, Information };
enum class MessageButton { Ok, Yes, Cancel };

// One modal message box. Error boxes carry OK; confirmation boxes OK (Yes in
// two places); information boxes Yes and Cancel.
struct MessageBox {
  MessageKind kind = MessageKind::Error;
  std::string text;
  std::vector<MessageButton> buttons;
};

struct FileDialogRequest {
  // Description and pattern pairs separated by "|": "Файл проекта wdp|*.wdp".
  std::string filter;
  std::string initialDirectory;  // Windows path, may be empty
  std::string fileName;          // preselected file, may be empty
};

// The user as the product asks them. Implemented by the window (Qt) and, in
// tests, by a scripted user.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows the box modally and returns the button that closed it.
  virtual MessageButton Show(const MessageBox& box) = 0;
  // Windows path of the chosen file; nullopt when cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  // Windows path of the chosen folder; nullopt when cancelled.
  virtual std::optional<std::string> SelectFolder(const std::string& initialDirectory) = 0;

  // The three kinds as the product uses them.
  void Error(const std::string& text) { Show({MessageKind::Error, text, {MessageButton::Ok}}); }
  void Confirm(const std::string& text) { Show({MessageKind::Confirmation, text, {MessageButton::Ok}}); }
};

}  // namespace torv::platform
