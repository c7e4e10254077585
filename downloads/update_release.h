#pragma once

#include <optional>
#include <string>
#include <vector>

#include "downloads/download_state.h"
#include "downloads/http_download.h"
#include "platform/signature.h"
#include "platform/system_services.h"

namespace torv::downloads {

// What a release is checked against. Not owned.
struct ReleaseCheck {
  const platform::SignatureVerifier& verifier;
  // Dates in messages are the user's.
  const platform::Locale& locale;
  // Public keys (PEM) trusted to sign the manifest; one of them must.
  std::vector<std::string> keys;
  // The date_global of the status file, and its text as the file holds it.
  platform::Date announcedDate;
  std::string announcedDateText;
};

// Fetches the signed manifest of the release on 'server' and verifies it
// with the keys; its date must be the announced one. Then fetches the
// update's files (the archive, 7zG.exe and 7z.dll), each to "<name>.new",
// and checks each against the manifest: its size first, then its SHA-256.
// Only when all pass do the files replace their targets and the manifest is
// kept as "update-manifest.txt" for the update script. Otherwise every
// download is deleted, nothing else changes, and the returned text (Russian,
// naming the file) says why. nullopt on success.
std::optional<std::string> FetchRelease(DownloadState& state, const DownloadContext& context,
                                        const std::string& server, const ReleaseCheck& check);

}  // namespace torv::downloads
