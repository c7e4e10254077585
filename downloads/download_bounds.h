#pragma once

#include <chrono>
#include <cstdint>

namespace torv::downloads {

// The bounds of the downloads of the self-update and the 3D archive
// (docs/signing.md), kept before anything is checked; tests shorten them.
struct DownloadBounds {
  // The status file, HEAD and pieces together.
  std::chrono::milliseconds status{20000};
  // The manifest and its signature together.
  std::chrono::milliseconds manifest{20000};
  // A release file, or the 3D archive: this much, and its size at the
  // minimum rate.
  std::chrono::milliseconds transferBase{60000};
  std::int64_t minimumRate = 65536;  // bytes per second

  std::chrono::milliseconds Transfer(std::int64_t size) const {
    return transferBase +
           std::chrono::milliseconds(size / minimumRate * 1000 + size % minimumRate * 1000 / minimumRate);
  }
};

// The most bytes each small file of the update may have.
inline constexpr std::int64_t kStatusFileCap = 64 * 1024;
inline constexpr std::int64_t kManifestCap = 64 * 1024;
inline constexpr std::int64_t kSignatureCap = 4 * 1024;

}  // namespace torv::downloads
