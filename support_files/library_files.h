#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/front_end.h"

namespace torv {

// Whether a folder of the target (ImagesDir, LibsDir, SupportDir) can be
// written to or deleted from. An empty folder field, left so when discovery
// found nothing, must not turn into the current directory, which is the
// installer's own folder holding "TORV_install.mdb" and the executable; so
// every operation here does nothing for an empty or relative target folder.
bool IsTargetFolder(std::string_view folder);

// The window's copyout: copies the files directly in 'source' (hidden,
// system and read-only ones too; no subfolders) to the existing folder
// 'destination', replacing what is there and keeping the modification times.
// Both paths end with a backslash. A file that cannot be read or written is
// skipped without a word.
void CopyOut(platform::FileSystem& files, const std::string& source, const std::string& destination);

// The image copy: "data\IMAGES\" to ImagesDir, the bar's maximum 184.
void CopyImages(platform::FileSystem& files, platform::CommandView& progress, const std::string& imagesDir);
// The symbol library copy: "data\TORV\" to LibsDir, the bar's maximum 357.
void CopyLibrary(platform::FileSystem& files, platform::CommandView& progress, const std::string& libsDir);

// Deletes the files directly in the folder whose names contain "torv" or
// "TORV" (letter case as written). Files that cannot be deleted stay.
void DeleteMarkedFiles(platform::FileSystem& files, const std::string& folder);

}  // namespace torv
