#pragma once

#include <filesystem>
#include <string>

namespace torv::windows_testing {

// A value that scripts/run-wine-tests.sh hands to the programs under Wine;
// throws when the program was started some other way.
std::string StageVariable(const char* name);
// A host path so handed, as Wine's Z: drive shows it.
std::filesystem::path StagePath(const char* name);

}  // namespace torv::windows_testing
