#pragma once

#include <string>
#include <vector>

namespace torv::installer {

// The update news, newest entry first. 'productLines' are
// the three change lines that name the maker's product series (from the
// product data): the first two belong to the newest entry, the third to the
// third one. Missing lines are left out.
std::vector<std::string> NewsLines(const std::vector<std::string>& productLines);

}  // namespace torv::installer
