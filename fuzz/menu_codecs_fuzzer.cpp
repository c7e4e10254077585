// The menu round trip and the codecs: an icon-menu file, then "====", then
// the maker's page "data\menu.txt". Every byte of the whole input must also
// survive Windows-1251 to UTF-8 and back.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "fuzz/sandbox_drive.h"
#include "platform/case_folding.h"
#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "support_files/menu_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torv;
  const std::string_view input = fuzz::Bytes(data, size);
  if (platform::Utf8ToWindows1251(platform::Windows1251ToUtf8(input)) != input) {
    fuzz::Finding("Windows-1251 bytes do not round-trip");
  }
  const std::string decoded = platform::DecodeUtf8OrWindows1251(input);
  platform::EqualsIgnoreCase(platform::FoldCase(decoded), platform::UpperCase(decoded));
  try {
    platform::Utf8ToWindows1251(decoded);
  } catch (const platform::EncodingError&) {
  }

  const auto parts = fuzz::Parts(input, 2);
  auto& sandbox = fuzz::Sandbox();
  sandbox.Clear();
  const std::string supportDir = "C:\\Support\\";
  sandbox.Write(supportDir + "ACE_IEC_MENU.DAT", parts[0]);
  sandbox.Write(supportDir + "ACE_IEC-60617_MENU.DAT", parts[0]);
  sandbox.Write("C:\\data\\menu.txt", parts[1]);
  try {
    const auto page = ReadMakerPage(sandbox.Files());
    AddMenuEntriesToMenuFiles(sandbox.Files(), supportDir + "ACE_IEC_MENU.DAT", supportDir, page);
    RemoveMenuEntriesFromMenuFiles(sandbox.Files(), supportDir + "ACE_IEC_MENU.DAT", supportDir);
  } catch (const platform::PlatformError&) {
  }
  return 0;
}
