#pragma once

#include <QString>
#include <string>

#include "platform/dialogs.h"
#include "platform/services.h"

namespace torv::app {

// A "description|pattern|description|pattern" filter in Qt's form
// ("description (pattern);;..."). Blanks inside a pattern match as "?", since
// Qt separates patterns by blanks; ";" between Windows patterns becomes a blank.
QString QtFilter(const std::string& filter);

// The dialogs of the product shown with Qt. The file dialogs work on host
// paths, so the caller supplies the system's conversions between Windows
// paths and host paths.
class QtDialogs : public platform::Dialogs {
 public:
  explicit QtDialogs(platform::HostPathConversions hostPaths);

  platform::MessageButton Show(const platform::MessageBox& box) override;
  std::optional<std::string> OpenFile(const platform::FileDialogRequest& request) override;
  std::optional<std::string> SelectFolder(const std::string& initialDirectory) override;

 private:
  platform::HostPathConversions hostPaths_;
};

}  // namespace torv::app
