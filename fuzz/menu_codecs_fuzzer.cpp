// The menu round trip and the codecs: an icon-menu file, then "====", then
// the rest of the maker's page after its page line "**M400". Every byte of
// the whole input must also survive Windows-1251 to UTF-8 and back, and a
// removal after an installation must give the menu file back as it was
// (with CR LF line breaks) whenever it held nothing of ours before, a
// user's page in any letter case included.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/sandbox_drive.h"
#include "platform/case_folding.h"
#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "support_files/menu_entries.h"
#include "support_files/text_lines.h"

namespace {

using namespace torv;

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether the removal is meant to give 'menu' back: it holds neither our
// entry (in any letter case, since the installation then adds nothing) nor
// a page line of the maker's page exactly as written there. A user's page
// in another letter case ("**m400") stays.
bool RoundTrips(const std::vector<std::string>& menu, const std::vector<std::string>& page) {
  for (const auto& line : menu) {
    if (platform::EqualsIgnoreCase(line, kMenuEntryLine)) return false;
    if (!TrimBlanks(line).starts_with("**")) continue;
    for (const auto& pageLine : page) {
      if (TrimBlanks(pageLine) == TrimBlanks(line)) return false;
    }
  }
  return true;
}

void CheckCodecs(std::string_view bytes) {
  if (platform::Utf8ToWindows1251(platform::Windows1251ToUtf8(bytes)) != bytes) {
    fuzz::Finding("Windows-1251 bytes do not round-trip");
  }
  const std::string decoded = platform::DecodeUtf8OrWindows1251(bytes);
  platform::EqualsIgnoreCase(platform::FoldCase(decoded), platform::UpperCase(decoded));
  try {
    platform::Utf8ToWindows1251(decoded);
  } catch (const platform::EncodingError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  CheckCodecs(input);

  const auto parts = fuzz::Parts(input, 2);
  auto& sandbox = fuzz::Sandbox();
  sandbox.Clear();
  const std::string supportDir = "C:\\Support\\";
  const std::string menuFiles[] = {supportDir + "ACE_IEC_MENU.DAT", supportDir + "ACE_IEC-60617_MENU.DAT"};
  for (const auto& file : menuFiles) sandbox.Write(file, parts[0]);
  sandbox.Write("C:\\data\\menu.txt", "**M400\r\n" + std::string(parts[1]));
  std::vector<std::string> page;
  try {
    page = ReadMakerPage(sandbox.Files());
    AddMenuEntriesToMenuFiles(sandbox.Files(), menuFiles[0], supportDir, page);
    for (const std::string& file : MenuFilesToPatch(sandbox.Files(), menuFiles[0], supportDir))
      RemoveMenuEntries(sandbox.Files(), file, page);
  } catch (const platform::PlatformError&) {
    return 0;
  }
  const auto menu = SplitLines(parts[0]);
  if (!RoundTrips(menu, page)) return 0;
  for (const auto& file : menuFiles) {
    if (sandbox.Files().ReadFile(file) != JoinLinesCrLf(menu))
      fuzz::Finding("the menu file does not round-trip");
  }
  return 0;
}
