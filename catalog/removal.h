#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_command_steps.h"

namespace torv::catalog {

// What a removal takes out of AutoCAD Electrical, as it goes through it.
struct RemovalPlan {
  std::vector<std::string> groupCodes;        // the maker's rows of these groups' tables
  std::string catalogPath;                    // ... in this database, with its pin-list table
  std::string footprintPath;                  // the maker's footprint table in this database
  std::string modelFolder;                    // the unpacked 3D models under it; empty: none
  std::vector<std::string> modelFolderCodes;  // ... in "<code>\ТОРВ" of these codes
  std::string imagesDir;                      // the maker's image files
  std::string libsDir;                        // the maker's symbol files
  std::vector<std::string> menuFiles;         // the maker's icon menu pages in these files
  std::optional<std::string> panelFile;
  std::optional<std::string> panelFolder;
};

// The plan of a removal on the command's state now, with the menu file that
// it would use; no menu file before one is chosen, where a project template
// names none.
RemovalPlan PlanRemoval(const CatalogCommand& command);

// "Очистить" (the remove button): takes the maker's data back out of AutoCAD
// Electrical. Checks the menu file (starting over after the user has chosen
// one), deletes the maker's rows of the chosen groups, clears and drops
// the pin-list table, removes the unpacked 3D models (when the 3D model folder names their
// folder), the maker's image and symbol files and icon menu entries, clears
// and drops the footprint table, removes the panel file and folder, and
// closes with "Удаление завершено успешно", or with the number of error
// boxes its last run showed. With a 3D model folder, the product data is read first: a
// damaged file throws before anything is removed. A failed statement shows
// its message and the removal goes on; a file or folder that cannot be
// deleted stays without a word; anything else that fails throws and ends it.
CommandOutcome RemoveCatalog(const CatalogCommand& command);

}  // namespace torv::catalog
