#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "downloads/download_bounds.h"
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
  // When the download must have ended at the latest, shared by downloads
  // that are bounded together; none: only the total limit.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  // The most bytes the file may have; zero: no cap.
  std::int64_t maxBytes = 0;
  // The bounds the self-update sets on its downloads.
  DownloadBounds bounds = {};
};

// The length the server reports for 'url' through a HEAD request (see
// LengthFromHead), or -1 when the request fails or its status is 400 or
// more (an error page's length is not the file's). The request carries the
// pieces' user agent. Throws LengthOverflow.
std::int32_t GetLength(const DownloadContext& context, const std::string& url);

// Fetches 'url' into the executable's folder + 'fileName' in range requests
// of one piece each, through a fresh client per piece. An unreachable server
// leaves an empty file, a failed piece leaves what arrived, and an error
// (the file cannot be created or written) ends the download with the file
// closed as it is. A piece's body counts only when its status is 206, or 200
// for the first piece from a server that ignores ranges, and never beyond
// the piece's range; a 416 (a range past the end) ends the download. With
// 'expectedSize' (from a signed manifest) the pieces cover that size
// whatever HEAD reported, and the file may not grow beyond it. A file that
// would pass its cap (maxBytes, or 'expectedSize'), or that the total limit
// or the deadline cut short, is refused: the transfer ends and the file is
// deleted. Returns the SHA-256 of the bytes
// the file received, taken as they came; nullopt when it was refused or
// could not be written.
std::optional<std::string> getfile(DownloadState& state, const DownloadContext& context,
                                   const std::string& url, const std::string& fileName,
                                   std::optional<std::int64_t> expectedSize = std::nullopt);

}  // namespace torv::downloads
