#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace torv::fuzz {

// The bytes libFuzzer hands over, as text.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The parts of an input written as parts separated by lines "====", so that
// a seed file stays readable: exactly 'count' parts, the missing ones empty.
std::vector<std::string_view> Parts(std::string_view input, std::size_t count);

// Stops the run as a finding: libFuzzer saves the input that got here.
[[noreturn]] void Finding(const char* what);

}  // namespace torv::fuzz
