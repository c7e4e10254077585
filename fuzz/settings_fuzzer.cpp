// The ini file and the product data: config.ini's text, then "====", then
// product.json's, then "====", then a value written to config.ini.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "fuzz/sandbox_drive.h"
#include "platform/errors.h"
#include "settings/ini_file.h"
#include "settings/product_data.h"

namespace {

constexpr char kConfig[] = "C:\\inst\\config.ini";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torv;
  const auto parts = fuzz::Parts(fuzz::Bytes(data, size), 3);
  auto& sandbox = fuzz::Sandbox();
  sandbox.Clear();
  sandbox.Write(kConfig, parts[0]);
  try {
    settings::IniFile ini(sandbox.Files(), kConfig);
    ini.Read("Update", "DATE");
    ini.Read("BASE", "PATH");
    // A written value reads back, from the object and from the file.
    const std::string path = "C:\\Документы\\Acade 2019\\default_cat.mdb";
    ini.Write("BASE", "PATH", path);
    if (ini.Read("BASE", "PATH") != path) fuzz::Finding("a written value does not read back");
    if (settings::IniFile(sandbox.Files(), kConfig).Read("BASE", "PATH") != path) {
      fuzz::Finding("a written value does not read back from the file");
    }
  } catch (const platform::PlatformError&) {
  }
  // A fuzzed value reads back as written (blanks around it aside, as reads
  // trim them), from the file too, or is refused with the file unchanged.
  try {
    settings::IniFile ini(sandbox.Files(), kConfig);
    const std::string before = sandbox.Files().ReadFile(kConfig);
    const std::string value(parts[2]);
    std::string expected = value;
    expected.erase(0, expected.find_first_not_of(" \t"));
    expected.erase(expected.find_last_not_of(" \t") + 1);
    try {
      ini.Write("BASE", "PATH_EXTRA", value);
    } catch (const platform::PlatformError&) {
      if (sandbox.Files().ReadFile(kConfig) != before) fuzz::Finding("a refused write changed the file");
      return 0;
    }
    std::string readBack;
    try {
      readBack = settings::IniFile(sandbox.Files(), kConfig).Read("BASE", "PATH_EXTRA");
    } catch (const platform::PlatformError&) {
      fuzz::Finding("the file does not read after a write");
    }
    if (readBack != expected) fuzz::Finding("a fuzzed value does not read back from the file");
  } catch (const platform::PlatformError&) {
  }
  try {
    settings::ParseProductData(parts[1], "product.json");
  } catch (const settings::ProductDataError&) {
  }
  return 0;
}
