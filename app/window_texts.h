#pragma once

#include <string>
#include <vector>

namespace torv::app {

// The 40 lines of the instructions page.
const std::vector<std::string>& InstructionLines();

}  // namespace torv::app
