#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torv::app {

// A list box's content as the moves see it.
struct ListItem {
  std::string caption;
  bool selected = false;
};
using ListItems = std::vector<ListItem>;

// ">" and "<": the selected items of 'source', from its last to its first,
// are appended to the target's items; the target's items come back
// unselected, as a list whose items were replaced.
void MoveSelected(ListItems& source, ListItems& target);
// ">>" and "<<": every item of 'source' in its order to the end of 'target'.
void MoveAll(ListItems& source, ListItems& target);
// A drop: each selected item of 'source', first to last, is inserted at
// 'position' of 'target' (nullopt: appended). Items inserted at one position
// therefore stand in reverse order; appended ones keep their order.
void DropSelected(ListItems& source, ListItems& target, std::optional<std::size_t> position);

}  // namespace torv::app
