#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

#include "platform/errors.h"

namespace torv::settings {

// The maker's product data that comes with its data, not with the program:
// the installer's "data\product.json" (format in docs/product-data.md).
struct ProductData {
  // Lines of the news text that name the maker's products.
  std::vector<std::string> newsProductLines;
  // The circuit-breaker model whose size tells a complete 3D unpack: a file
  // name inside the folder "CB\ТОРВ\" of the 3D model folder.
  std::string modelMarkerFile;
  std::int64_t modelMarkerSize = 0;
  // Vacuum-gripper model files that lie directly in "PNEU-VAC\" of the 3D
  // model folder and go with the removal.
  std::vector<std::string> extraModelFiles;
};

// A product data file that cannot be read or does not follow the format. The
// text is the user's message: a lead, the file, then the fault.
class ProductDataError : public platform::UserError {
 public:
  using platform::UserError::UserError;
};

inline constexpr std::string_view kProductDataPath = "data\\product.json";

// Parses and checks the whole text; 'source' names the file in messages.
ProductData ParseProductData(std::string_view json, const std::string& source);

// Reads kProductDataPath (relative to the executable's folder) and parses it.
ProductData LoadProductData(const platform::FileSystem& files);

}  // namespace torv::settings
