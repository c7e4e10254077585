#include "support_files/menu_entries.h"

#include <algorithm>

#include "platform/case_folding.h"
#include "platform/text_encoding.h"
#include "platform/text_search.h"
#include "support_files/text_lines.h"

namespace torv {
namespace {

using platform::Contains;

constexpr std::string_view kMainPage = "**M0";
constexpr std::string_view kQuotedMainPage = "\"**M0\"";

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsPageLine(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  return trimmed.size() >= 3 && platform::EqualsIgnoreCase(trimmed.substr(0, 3), "**M");
}

}  // namespace

std::vector<std::string> ReadMakerPage(platform::FileSystem& files) {
  return SplitLines(platform::Windows1251ToUtf8(files.ReadFile(std::string(kMakerPageFile))));
}

void AddMenuEntries(platform::FileSystem& files, const std::string& menuFilePath,
                    const std::vector<std::string>& pageLines) {
  std::vector<std::string> lines = SplitLines(files.ReadFile(menuFilePath));
  for (const auto& line : lines) {
    if (platform::EqualsIgnoreCase(line, kMenuEntryLine)) return;
  }
  // The walk's end is fixed before it starts, while insertions shift the
  // lines behind them; the entry goes after the page line and the two
  // header lines (format code and title) that follow it.
  const std::size_t count = lines.size();
  for (std::size_t position = 0; position + 3 <= count; ++position) {
    const std::string& line = lines[position];
    if (Contains(line, kMainPage) && !Contains(line, kQuotedMainPage)) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position + 3), std::string(kMenuEntryLine));
    }
  }
  lines.insert(lines.end(), pageLines.begin(), pageLines.end());
  files.WriteFileAtomic(menuFilePath, JoinLinesCrLf(lines));
}

void RemoveMenuEntries(platform::FileSystem& files, const std::string& menuFilePath,
                       const std::vector<std::string>& pageLines) {
  // The maker's pages are those whose page lines its page holds, exactly as
  // written there: a user's "**m400" is not one of them.
  std::vector<std::string_view> makerPages;
  for (const std::string& line : pageLines) {
    if (IsPageLine(line)) makerPages.push_back(TrimBlanks(line));
  }
  const auto isMakerPage = [&](std::string_view line) {
    return std::find(makerPages.begin(), makerPages.end(), TrimBlanks(line)) != makerPages.end();
  };
  std::vector<std::string> kept;
  bool inMakerPage = false;
  for (std::string& line : SplitLines(files.ReadFile(menuFilePath))) {
    // A maker's page runs to the next page line that is not the maker's.
    if (IsPageLine(line)) inMakerPage = isMakerPage(line);
    if (!inMakerPage && line != kMenuEntryLine) kept.push_back(std::move(line));
  }
  files.WriteFileAtomic(menuFilePath, JoinLinesCrLf(kept));
}

std::vector<std::string> MenuFilesToPatch(const platform::FileSystem& files, const std::string& menuFilePath,
                                          const std::string& supportDir) {
  const std::string iec60617 = supportDir + "ACE_IEC-60617_MENU.DAT";
  if (menuFilePath != supportDir + "ACE_IEC_MENU.DAT" || !files.FileExists(iec60617)) return {menuFilePath};
  return {menuFilePath, iec60617};
}

std::string AddMenuEntriesToMenuFiles(platform::FileSystem& files, const std::string& menuFilePath,
                                      const std::string& supportDir,
                                      const std::vector<std::string>& pageLines) {
  const std::vector<std::string> paths = MenuFilesToPatch(files, menuFilePath, supportDir);
  for (const std::string& path : paths) AddMenuEntries(files, path, pageLines);
  return paths.back();
}

}  // namespace torv
