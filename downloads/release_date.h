#pragma once

#include "platform/system_services.h"

namespace torv::downloads {

// The date of the release this build is (TORV_RELEASE_DATE,
// docs/signing.md); 1999-09-09 in a build that names none.
platform::Date ReleaseDate();

}  // namespace torv::downloads
