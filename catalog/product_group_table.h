#pragma once

#include <string>
#include <vector>

namespace torv::catalog {

// One product group: the caption shown in the lists and the code of the
// AutoCAD Electrical catalog table that holds its parts.
struct ProductGroup {
  std::string caption;
  std::string code;
};

// The 18 groups in their fixed order; installation and removal use the same
// pairing.
const std::vector<ProductGroup>& ProductGroupTable();

// The codes of the groups whose captions are among 'captions' (the items of
// ListBox2, compared without regard to letter case), in table order whatever
// the order of the items; each code once.
std::vector<std::string> SelectedGroupCodes(const std::vector<std::string>& captions);

}  // namespace torv::catalog
