#pragma once

#include "catalog/product_group_table.h"

namespace torv::installer {

// The maker's product groups as the front ends offer them: captions to show,
// codes to hand to UseGroups.
using catalog::ProductGroup;
using catalog::ProductGroupTable;
using catalog::SelectedGroupCodes;

}  // namespace torv::installer
