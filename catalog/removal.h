#pragma once

#include <array>
#include <string_view>

#include "catalog/catalog_command_steps.h"

namespace torv::catalog {

// The group codes whose folders in the 3D model folder hold the maker's
// unpacked models (each in "<code>\ТОРВ"), in the order they are removed.
inline constexpr std::array<std::string_view, 15> kModelFolderCodes = {
    "AN", "CB",    "CR",       "DS",       "FU", "LS", "LT",  "MS",
    "PB", "PLCIO", "PNEU-GAU", "PNEU-VAC", "SS", "SU", "TRMS"};

// "Очистить" (BCButton3Click): takes the maker's data back out of AutoCAD
// Electrical. Checks the menu file (starting over after the user has chosen
// one), deletes the maker's rows of the groups in ListBox2, clears and drops
// the pin-list table, removes the unpacked 3D models (when Edit4 names their
// folder), the maker's image and symbol files and icon menu entries, clears
// and drops the footprint table, removes the panel file and folder, and
// closes with "Удаление завершено успешно", or with the number of error
// boxes its last run showed. With a 3D model folder, the product data is read first: a
// damaged file throws before anything is removed. A failed statement shows
// its message and the removal goes on; a file or folder that cannot be
// deleted stays without a word; anything else that fails throws and ends it.
CommandOutcome RemoveCatalog(const CatalogCommand& command);

}  // namespace torv::catalog
