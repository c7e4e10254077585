#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/system_services.h"

namespace torv::downloads {

// A text that is not an update manifest; the message names the line.
class ManifestError : public platform::UserError {
 public:
  using platform::UserError::UserError;
};

// One file of a release as its manifest describes it.
struct ManifestEntry {
  std::int64_t size = 0;
  std::string sha256;  // 64 lower-case hexadecimal digits
  std::string name;    // below the server's update folder, with "/"
};

// The signed description of a release (docs/signing.md): UTF-8 lines, first
// "date=YYYY-MM-DD", then "<size> <sha256 in hex> <name>" for each file.
struct UpdateManifest {
  platform::Date date;
  std::vector<ManifestEntry> files;

  // nullptr when the manifest does not list 'name'.
  const ManifestEntry* Find(std::string_view name) const;
};

// Reads a manifest; lines may end with LF or CR LF, and empty lines are
// skipped. Throws ManifestError for anything else: a missing or invalid date,
// a malformed file line, a name listed twice.
UpdateManifest ParseUpdateManifest(std::string_view text);

}  // namespace torv::downloads
