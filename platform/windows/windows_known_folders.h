#pragma once

#include <optional>
#include <string>

#include "platform/system_services.h"

namespace torv::platform::windows {

// SHGetKnownFolderPath, which follows a folder redirected to a server.
class WindowsKnownFolders : public KnownFolders {
 public:
  std::optional<std::string> Documents() const override;
};

}  // namespace torv::platform::windows
