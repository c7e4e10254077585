#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace torv::downloads::testing {

// Writes a real 7-Zip archive ("3D.7z") of model files, each given by its
// path below the model folder ("CB/ТОРВ/ВА-ТОРВ-250.ipt") and its bytes.
void WriteModelArchive(const std::filesystem::path& archive,
                       const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace torv::downloads::testing
