#pragma once

#include <functional>
#include <string>
#include <vector>

namespace torv::catalog {

// Called by a command that writes, once, after its checks and before its
// first write, with every file it is about to change (the databases and the
// icon menu files; a file named twice once). Throws to stop the command with
// nothing written. Empty: nothing to do.
using BeforeFirstWrite = std::function<void(const std::vector<std::string>& files)>;

}  // namespace torv::catalog
