#pragma once

#include <functional>
#include <string>

#include "platform/front_end.h"

namespace torv::environment {

// The target as the user sees and chooses it: the catalog path that the core
// holds, and the front end's selectors and fields.
struct TargetFields {
  const std::string& catalogPath;
  // A path different from the current one runs its change before returning.
  std::function<void(const std::string&)> setCatalogPath;
  platform::ChoiceView& view;
};

}  // namespace torv::environment
