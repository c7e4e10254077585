#pragma once

#include <cstdint>
#include <filesystem>

namespace torv::bench {

// Writes a file of 'size' bytes of a fixed pattern, a megabyte at a time,
// creating its folders.
void WriteBigFile(const std::filesystem::path& file, std::uintmax_t size);

}  // namespace torv::bench
