#pragma once

#include <optional>
#include <string>

#include "platform/system_services.h"

namespace torv::platform::posix {

// The known folders of the simulated user: Documents is TORV_DOCUMENTS of
// the product's environment (a redirected folder), else USERPROFILE's
// "Documents", as Windows reports it for a profile that is not redirected.
class PosixKnownFolders : public KnownFolders {
 public:
  explicit PosixKnownFolders(const Environment& environment) : environment_(environment) {}

  std::optional<std::string> Documents() const override;

 private:
  const Environment& environment_;
};

}  // namespace torv::platform::posix
