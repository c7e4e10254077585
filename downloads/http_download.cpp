#include "downloads/http_download.h"

#include <algorithm>
#include <vector>

#include "downloads/head_length.h"
#include "platform/errors.h"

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

// When a download must have ended; none without a total limit.
std::optional<Clock::time_point> Deadline(const DownloadContext& context) {
  if (context.totalLimit.count() <= 0) return std::nullopt;
  return Clock::now() + context.totalLimit;
}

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
  platform::HttpSettings settings = PieceSettings(context, context.timeout);
  if (context.totalLimit.count() > 0) settings.totalTimeout = std::min(context.timeout, context.totalLimit);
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

void getfile(DownloadState& state, const DownloadContext& context, const std::string& url,
             const std::string& fileName, std::optional<std::int64_t> expectedSize) {
  const auto deadline = Deadline(context);
  try {
    state.HttpReportedLength = GetLength(context, url);
    state.HttpReceivedBytes = 0;
    state.DownloadFile =
        std::make_unique<OutputFile>(context.files, context.executableDirectory + fileName, kWriteBuffer);
    const std::int32_t pieces =
        expectedSize ? PiecesFor(*expectedSize) : PieceCount(state.HttpReportedLength);
    for (std::int32_t piece = 0; piece < pieces; ++piece) {
      const auto remaining = Remaining(deadline);
      if (!remaining) break;
      state.HttpClient = context.network.NewHttpClient(PieceSettings(context, *remaining));
      platform::HttpReceivers receivers;
      receivers.body = [&state, piece](int status, std::string_view bytes) {
        if (BodyCounts(piece, status)) state.DownloadFile->Append(bytes);
      };
      receivers.readCount = [&state](std::size_t count) {
        state.HttpReceivedBytes += static_cast<std::int64_t>(count);
      };
      const std::int64_t first = piece * kDownloadPieceSize;
      const auto outcome =
          state.HttpClient->Send({platform::HttpRequest::Method::Get, url,
                                  platform::ByteRange{first, first + kDownloadPieceSize - 1}},
                                 receivers);
      state.HttpClient.reset();
      state.DownloadFile->Flush();
      if (outcome.status == kRangeNotSatisfiable) break;
    }
  } catch (const platform::UserError&) {
    // A download reports nothing; its caller judges the file it finds.
  }
  state.HttpClient.reset();
  state.DownloadFile.reset();
}

}  // namespace torv::downloads
