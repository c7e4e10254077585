#pragma once

#include <filesystem>
#include <string>

namespace torv::downloads::testing {

// Whole files of the host side of the tests (under Wine, reached through Z:).
void WriteHostFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadHostFile(const std::filesystem::path& file);

}  // namespace torv::downloads::testing
