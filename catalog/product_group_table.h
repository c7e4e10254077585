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

// The codes of the groups whose captions are among 'captions' (a list's
// items, compared without regard to letter case), in table order whatever the
// order of the items; each code once.
std::vector<std::string> SelectedGroupCodes(const std::vector<std::string>& captions);
// The codes among 'codes' that name a group, in table order, each once.
std::vector<std::string> InTableOrder(const std::vector<std::string>& codes);

}  // namespace torv::catalog
