#pragma once

#include <string>

#include "catalog/catalog_command_steps.h"

namespace torv::catalog {

// The statements that create the maker's pin-list table and the three extra
// catalog tables. Each table keeps exactly this column order: its rows are
// copied with "select *".
std::string PinListCreateStatement();
std::string PneuGauCreateStatement();
std::string PneuVacCreateStatement();
std::string TrmsCreateStatement();

// "Установить базу" (the install button): puts the maker's catalog into AutoCAD
// Electrical. Checks the menu file and the catalog connection (starting over
// after the user has fixed either) and that a group is chosen, all
// before it writes anything; recreates the pin-list table and the missing
// extra tables, replaces the maker's rows of the chosen groups, copies
// the pin list, the images and the symbol library, adds the icon menu
// entries, replaces the maker's footprint rows, copies the panel file and
// folders, runs the
// 3D model step and closes with "Установка базы успешно завершена", or with
// the number of error boxes its last run showed. A failed statement shows its
// message and the installation goes on; anything else that fails throws and
// ends it there.
CommandOutcome InstallCatalog(const CatalogCommand& command);

}  // namespace torv::catalog
