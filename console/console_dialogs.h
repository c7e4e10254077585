#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dialogs.h"

namespace torv::console {

// The user of the unattended program: every message box is printed in
// order, and answered with its first button, but for the question about
// the downloaded archive, which --delete-archive answers. A failed update
// check is a warning ("Предупреждение: ...") on the error stream. A file or folder
// dialog is never opened: it is answered as cancelled, and the option that
// supplies its answer is noted.
class ConsoleDialogs : public platform::Dialogs {
 public:
  ConsoleDialogs(platform::Console& console, bool deleteArchive)
      : console_(console), deleteArchive_(deleteArchive) {}

  platform::MessageButton Show(const platform::MessageBox& box) override;
  std::optional<std::string> OpenFile(const platform::FileDialogRequest& request) override;
  std::optional<std::string> SelectFolder(const std::string& initialDirectory) override;

  int Errors() const { return errors_; }
  // The warnings printed so far, as printed ("Предупреждение: ...").
  const std::vector<std::string>& Warnings() const { return warnings_; }
  int Confirmations() const { return confirmations_; }
  // What the dialogs that were not opened asked for: "файл меню AutoCAD
  // Electrical (--menu ФАЙЛ)", ...
  const std::vector<std::string>& Refused() const { return refused_; }

 private:
  platform::Console& console_;
  bool deleteArchive_;
  int errors_ = 0;
  int confirmations_ = 0;
  std::vector<std::string> refused_;
  std::vector<std::string> warnings_;
};

}  // namespace torv::console
