#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace torv {

// AutoCAD Electrical's panel categories, one footprint folder each, in the
// order the folders are made and filled.
inline constexpr std::array<std::string_view, 14> kPanelCategories = {
    "AN-ANNUNCIATION",        "CB-CIRCUIT BREAKERS",
    "DS-DISCONNECT SWITCHES", "LT-PILOT LIGHTS",
    "MS-MOTOR STARTERS",      "OL-OVERLOAD RELAYS",
    "PB-PUSHBUTTONS",         "SU-SUPPRESSORS",
    "CR-CONTROL RELAYS",      "FU-FUSES",
    "LS-LIMIT SWITCHES",      "PNEU-GAU",
    "SS-SELECTOR SWITCHES",   "TRMS-TERMINAL BLOCKS"};

// LibsDir up to and including its first "Libs\". nullopt when LibsDir is
// not an absolute folder or has no "Libs\": the panel operations then do
// nothing rather than work below a few stray characters of the path.
std::optional<std::string> LibrariesRoot(std::string_view libsDir);

// SupportDir + "ТОРВ.pnl"; nullopt when SupportDir is not a target folder.
std::optional<std::string> PanelFilePath(const std::string& supportDir);
// LibrariesRoot + "panel\ТОРВ"; nullopt without a libraries root.
std::optional<std::string> PanelFolderPath(std::string_view libsDir);

// "data\ТОРВ.pnl" to SupportDir + "ТОРВ.pnl", silently skipped when it fails.
void CopyPanelFile(platform::FileSystem& files, const std::string& supportDir);
// Deletes SupportDir + "ТОРВ.pnl" when it exists; a failure stays silent.
void RemovePanelFile(platform::FileSystem& files, const std::string& supportDir);

// Makes the maker's folder of each category under LibrariesRoot + "panel\ТОРВ\"
// and copies the files of "data\ТОРВ\<category>\" into it. Reports nothing.
void CopyPanelFolders(platform::FileSystem& files, const std::string& libsDir);
// Deletes LibrariesRoot + "panel\ТОРВ" with everything in it, when the
// "panel" folder exists. Stops at the first entry that cannot be deleted,
// leaving the rest; reports nothing.
void RemovePanelFolders(platform::FileSystem& files, const std::string& libsDir);

}  // namespace torv
