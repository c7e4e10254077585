#pragma once

#include <string_view>

namespace torv::downloads {

// The maker's public update key (PEM) that this build was configured with
// (TORV_UPDATE_PUBLIC_KEY, docs/signing.md); empty when it has none.
std::string_view ReleasePublicKey();

}  // namespace torv::downloads
