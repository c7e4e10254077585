#pragma once

#include <string>
#include <string_view>

namespace torv::environment {

// The version of AutoCAD Electrical a catalog path belongs to: the year
// (2016 to 2019) of its folder "Acade NNNN", the name alone or going on
// after a blank, letter case as written. Of several such folders the last,
// nearest the file, wins. Empty when the path has none: then the path says
// nothing about the version.
std::string CatalogPathVersion(std::string_view path);

// The path with the year of that folder replaced by 'year'; a path without
// one comes back unchanged.
std::string WithCatalogPathVersion(std::string_view path, std::string_view year);

}  // namespace torv::environment
