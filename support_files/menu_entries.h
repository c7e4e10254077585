#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace torv {

// The entry on an icon menu's main page that opens the maker's page "**M400".
inline constexpr std::string_view kMenuEntryLine = "ТОРВ|IMAGES\\torv.png|$S=M400";
// The maker's page as shipped, Windows-1251, relative to the installer's folder.
inline constexpr std::string_view kMakerPageFile = "data\\menu.txt";

// The lines of "data\menu.txt" converted to UTF-8; read once per installation.
// Throws PlatformError when the file cannot be read.
std::vector<std::string> ReadMakerPage(platform::FileSystem& files);

// Adds the entry after every main page line and the maker's page at the end,
// unless the file already holds the entry (in any letter case). Lines of the
// file are written back byte for byte, each followed by CR LF. Throws
// PlatformError when the file cannot be read or written; it then stays as it was.
void AddMenuEntries(platform::FileSystem& files, const std::string& menuFilePath,
                    const std::vector<std::string>& pageLines);

// Deletes the entry lines and the maker's pages: the pages whose page lines
// ("**M...") stand in 'pageLines' (the maker's page as ReadMakerPage gives
// it), each from its page line up to the next page line that is not one of
// them, or the end of the file. A page line counts when it is the whole
// line, blanks aside, letter case as written; the entry line counts when it
// is the line as the installation writes it. So the user's own pages
// ("**M4001", "**m400") and lines that merely mention the entry stay. The
// rest is written back with CR LF line breaks. Throws as AddMenuEntries.
void RemoveMenuEntries(platform::FileSystem& files, const std::string& menuFilePath,
                       const std::vector<std::string>& pageLines);

// The menu file in use and, when it is the Support folder's "ACE_IEC_MENU.DAT"
// and an "ACE_IEC-60617_MENU.DAT" lies beside it, that one too.
std::vector<std::string> MenuFilesToPatch(const platform::FileSystem& files, const std::string& menuFilePath,
                                          const std::string& supportDir);

// Patches the menu files of MenuFilesToPatch. Returns the menu file path the
// installation goes on with: the last of them.
std::string AddMenuEntriesToMenuFiles(platform::FileSystem& files, const std::string& menuFilePath,
                                      const std::string& supportDir,
                                      const std::vector<std::string>& pageLines);

}  // namespace torv
