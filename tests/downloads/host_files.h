#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace torv::downloads::testing {

// Whole files of the host side of the tests (under Wine, reached through Z:).
void WriteHostFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadHostFile(const std::filesystem::path& file);
// The lines of a log that a server appends to; none before it exists.
std::vector<std::string> ReadLogLines(const std::filesystem::path& file);

}  // namespace torv::downloads::testing
