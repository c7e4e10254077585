#include "downloads/http_download.h"

#include <algorithm>
#include <vector>

#include "downloads/head_length.h"
#include "platform/errors.h"
#include "platform/sha256.h"

namespace torv::downloads {
namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; ru; rv:1.9.2.4) Gecko/20100611 Firefox/3.6.4";
// Bytes gathered before they go to the file: writes stay few and large,
// memory stays far below a piece.
constexpr std::size_t kWriteBuffer = 1 << 20;
constexpr int kPartialContent = 206;
constexpr int kOk = 200;
constexpr int kRangeNotSatisfiable = 416;
constexpr int kFirstErrorStatus = 400;

using Clock = std::chrono::steady_clock;

// When a download must have ended: the earlier of its total limit and the
// shared deadline; none without either.
std::optional<Clock::time_point> Deadline(const DownloadContext& context) {
  std::optional<Clock::time_point> deadline = context.deadline;
  if (context.totalLimit.count() > 0) {
    const auto limit = Clock::now() + context.totalLimit;
    if (!deadline || limit < *deadline) deadline = limit;
  }
  return deadline;
}

// Thrown by a body receiver to end a transfer: the piece has its range.
struct PieceFull {};
// Ends a download whose file would pass its cap or was cut short by the
// time bound: the file is deleted.
struct Refused {};

// What is left of the total limit, at least 1 ms (zero would mean no limit);
// nullopt when the deadline has passed.
std::optional<std::chrono::milliseconds> Remaining(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return std::chrono::milliseconds(0);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  if (left.count() <= 0) return std::nullopt;
  return left;
}

platform::HttpSettings PieceSettings(const DownloadContext& context, std::chrono::milliseconds totalTimeout) {
  platform::HttpSettings settings;
  settings.userAgent = kUserAgent;
  settings.keepAlive = true;
  settings.connectTimeout = context.timeout;
  settings.idleTimeout = context.timeout;
  settings.totalTimeout = totalTimeout;
  settings.extraCaPem = context.extraCaPem;
  return settings;
}

std::int32_t PiecesFor(std::int64_t expectedSize) {
  return static_cast<std::int32_t>(
      std::max<std::int64_t>(1, (expectedSize + kDownloadPieceSize - 1) / kDownloadPieceSize));
}

bool BodyCounts(std::int32_t piece, int status) {
  return status == kPartialContent || (piece == 0 && status == kOk);
}

}  // namespace

std::int32_t GetLength(const DownloadContext& context, const std::string& url) {
  // Bounded as a whole: a silent server must not hold up the start.
  const auto remaining = Remaining(Deadline(context));
  if (!remaining) return -1;
  platform::HttpSettings settings = PieceSettings(context, context.timeout);
  if (remaining->count() > 0) settings.totalTimeout = std::min(context.timeout, *remaining);
  std::vector<std::string> head;
  platform::HttpReceivers receivers;
  receivers.headLine = [&head](std::string_view line) {
    // A new status line starts a new head (after "100 Continue").
    if (line.starts_with("HTTP/")) head.clear();
    head.emplace_back(line);
  };
  const auto outcome = context.network.NewHttpClient(settings)->Send(
      {platform::HttpRequest::Method::Head, url, {}}, receivers);
  if (!outcome.completed || outcome.status >= kFirstErrorStatus) return -1;
  return LengthFromHead(head);
}

std::optional<std::string> getfile(DownloadState& state, const DownloadContext& context,
                                   const std::string& url, const std::string& fileName,
                                   std::optional<std::int64_t> expectedSize) {
  const auto deadline = Deadline(context);
  const std::string path = context.executableDirectory + fileName;
  std::int64_t cap = expectedSize.value_or(context.maxBytes);
  if (context.maxBytes > 0 && context.maxBytes < cap) cap = context.maxBytes;
  platform::Sha256 digest;
  std::int64_t received = 0;
  bool written = false;
  try {
    state.HttpReportedLength = GetLength(context, url);
    state.HttpReceivedBytes = 0;
    state.DownloadFile = std::make_unique<OutputFile>(context.files, path, kWriteBuffer);
    const std::int32_t pieces =
        expectedSize ? PiecesFor(*expectedSize) : PieceCount(state.HttpReportedLength);
    for (std::int32_t piece = 0; piece < pieces; ++piece) {
      const auto remaining = Remaining(deadline);
      if (!remaining) throw Refused{};
      state.HttpClient = context.network.NewHttpClient(PieceSettings(context, *remaining));
      std::int64_t pieceBytes = 0;
      platform::HttpReceivers receivers;
      receivers.body = [&](int status, std::string_view bytes) {
        if (!BodyCounts(piece, status)) return;
        // More than the range asked for ends the piece at the range's end;
        // exactly the range keeps the connection for the next piece.
        const bool overrun = static_cast<std::int64_t>(bytes.size()) > kDownloadPieceSize - pieceBytes;
        if (overrun) bytes = bytes.substr(0, static_cast<std::size_t>(kDownloadPieceSize - pieceBytes));
        if (cap > 0 && received + static_cast<std::int64_t>(bytes.size()) > cap) throw Refused{};
        pieceBytes += static_cast<std::int64_t>(bytes.size());
        received += static_cast<std::int64_t>(bytes.size());
        digest.Update(bytes);
        state.DownloadFile->Append(bytes);
        if (overrun) throw PieceFull{};
      };
      receivers.readCount = [&state](std::size_t count) {
        state.HttpReceivedBytes += static_cast<std::int64_t>(count);
      };
      const std::int64_t first = piece * kDownloadPieceSize;
      const platform::HttpRequest request{platform::HttpRequest::Method::Get, url,
                                          platform::ByteRange{first, first + kDownloadPieceSize - 1}};
      platform::HttpOutcome outcome;
      try {
        outcome = state.HttpClient->Send(request, receivers);
      } catch (const PieceFull&) {
        outcome.completed = true;
      }
      state.HttpClient.reset();
      // Cut short by the time bound: what arrived is not the file.
      if (!outcome.completed && !Remaining(deadline)) throw Refused{};
      state.DownloadFile->Flush();
      if (outcome.status == kRangeNotSatisfiable) break;
    }
    written = true;
  } catch (const Refused&) {
    state.HttpClient.reset();
    state.DownloadFile.reset();
    platform::IgnoringFailure([&] {
      if (context.files.FileExists(path)) context.files.DeleteFile(path);
    });
  } catch (const platform::UserError&) {
    // A download reports nothing; its caller judges the file it finds.
  }
  state.HttpClient.reset();
  state.DownloadFile.reset();
  if (!written) return std::nullopt;
  return digest.HexDigest();
}

}  // namespace torv::downloads
