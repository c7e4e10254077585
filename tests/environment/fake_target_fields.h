#pragma once

#include <functional>
#include <string>
#include <vector>

#include "environment/target_fields.h"
#include "tests/fixtures/shown_choices.h"

namespace torv::environment {

// The target's fields as the core keeps them: the selectors show only their
// items, and a new catalog path runs its change at once.
struct FakeTargetFields : fixtures::ShownChoices {
  std::vector<std::string> catalogPathChanges;
  std::function<void(const std::string&)> onCatalogPathChange;

  void SetCatalogPath(const std::string& path) {
    if (path == catalogPath) return;
    catalogPath = path;
    catalogPathChanges.push_back(path);
    if (onCatalogPathChange) onCatalogPathChange(path);
  }
  operator TargetFields() {
    return {catalogPath, [this](const std::string& path) { SetCatalogPath(path); }, *this};
  }
};

}  // namespace torv::environment
