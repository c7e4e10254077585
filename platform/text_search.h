#pragma once

#include <string_view>

namespace torv::platform {

// Whether 'part' occurs in 'text', byte for byte (letter case as written).
inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace torv::platform
