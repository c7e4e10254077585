#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torv::windows_testing {

// Where Windows keeps the user's Internet settings: one binary value.
inline constexpr char kConnectionsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
inline constexpr char kConnectionSettingsValue[] = "DefaultConnectionSettings";

// That value naming 'proxy' ("host:port"): the version, a change counter,
// the flags (direct and named proxy), then the proxy, the bypass list and the
// script address, each with its length.
inline std::vector<std::uint8_t> ConnectionSettingsNaming(const std::string& proxy) {
  std::vector<std::uint8_t> blob;
  const auto dword = [&blob](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) blob.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto text = [&blob, &dword](const std::string& value) {
    dword(static_cast<std::uint32_t>(value.size()));
    blob.insert(blob.end(), value.begin(), value.end());
  };
  dword(0x46);
  dword(1);
  dword(0x1 | 0x2);
  text(proxy);
  text("");
  text("");
  blob.resize(blob.size() + 32, 0);
  return blob;
}

}  // namespace torv::windows_testing
