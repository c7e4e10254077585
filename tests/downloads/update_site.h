#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/downloads/download_servers.h"

namespace torv::downloads::testing {

// The tests' key pair. Its private half is public, so no build may carry it
// (cmake/release_key.cmake refuses it).
inline constexpr char kTestPrivateKey[] = TORV_SOURCE_DIR "/tests/downloads/keys/update-test-private.pem";
inline constexpr char kTestPublicKey[] = TORV_SOURCE_DIR "/tests/downloads/keys/update-test-public.pem";

// One file of a release: its name below /ftp/autocad/ ("7z/7zG.exe") and
// its bytes.
struct ReleaseFile {
  std::string name;
  std::string bytes;
};

// Publishes a release as the maker does (docs/signing.md): the files below
// /ftp/autocad/, and "update-manifest.txt" with their sizes and SHA-256,
// dated 'isoDate' (YYYY-MM-DD) and signed with 'privateKey'.
void PublishRelease(const std::string& isoDate, const std::vector<ReleaseFile>& files,
                    const std::string& privateKey = kTestPrivateKey);
// The same on the site whose files lie below 'siteRoot' (another process's
// nginx, say).
void PublishRelease(const std::filesystem::path& siteRoot, const std::string& isoDate,
                    const std::vector<ReleaseFile>& files, const std::string& privateKey = kTestPrivateKey);

inline void PublishStatus(const std::string& dateGlobal) {
  Servers().Publish("/ftp/autocad/status_up.ini", "[Update]\r\ndate_global=" + dateGlobal + "\r\n");
}

// Today in the Russian short date form, as the update stores it.
std::string TodayText();

}  // namespace torv::downloads::testing
