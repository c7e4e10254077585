#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "downloads/download_state.h"
#include "platform/file_system.h"
#include "platform/network.h"

namespace torv::downloads {

// Bytes of one range request.
inline constexpr std::int64_t kDownloadPieceSize = 10485760;

// What a download needs from outside. Not owned.
struct DownloadContext {
  platform::FileSystem& files;
  platform::Network& network;
  // The installer's folder, ending with a backslash; file names are below it.
  std::string executableDirectory;
  // Certificate authorities trusted besides the system's (PEM text).
  std::string extraCaPem;
  // Connect and stall limit of every request.
  std::chrono::milliseconds timeout{10000};
  // Limit of a whole download, HEAD and pieces together; zero: none.
  std::chrono::milliseconds totalLimit{0};
};

// The length the server reports for 'url' through a HEAD request (see
// LengthFromHead), or -1 when the request fails or its status is 400 or
// more (an error page's length is not the file's). The request carries the
// pieces' user agent. Throws LengthOverflow.
std::int32_t GetLength(const DownloadContext& context, const std::string& url);

// Fetches 'url' into the executable's folder + 'fileName' in range requests
// of one piece each, through a fresh client per piece. Reports nothing: an
// unreachable server leaves an empty file, a failed piece leaves what
// arrived, and an error (the file cannot be created or written) ends the
// download with the file closed as it is. A piece's body counts only when
// its status is 206, or 200 for the first piece from a server that ignores
// ranges; a 416 (a range past the end) ends the download. With
// 'expectedSize' (from a signed manifest) the pieces cover that size
// whatever HEAD reported. The context's total limit ends the download with
// what arrived by then.
void getfile(DownloadState& state, const DownloadContext& context, const std::string& url,
             const std::string& fileName, std::optional<std::int64_t> expectedSize = std::nullopt);

}  // namespace torv::downloads
