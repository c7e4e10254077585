#include "support_files/library_files.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/windows_path.h"

namespace torv {
namespace {

// Copies every file directly in 'source' and calls 'afterEach' after each
// one, whether it was copied or skipped.
template <typename AfterEach>
void CopyFiles(platform::FileSystem& files, const std::string& source, const std::string& destination,
               AfterEach afterEach) {
  for (const auto& entry : files.List(source)) {
    if (entry.IsDirectory()) continue;
    // A file that cannot be read or written is skipped silently.
    platform::IgnoringFailure([&] { files.CopyFile(source + entry.name, destination + entry.name); });
    afterEach();
  }
}

std::size_t CountFiles(const platform::FileSystem& files, const std::string& source) {
  const auto entries = files.List(source);
  return static_cast<std::size_t>(
      std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return !entry.IsDirectory(); }));
}

// Moves the bar one step after each file, stopping at its maximum: the
// maximum is fixed, not the number of files. The step counts to the files
// it copies, as far as the bar goes.
void CopyWithProgress(platform::FileSystem& files, platform::CommandView& progress, const std::string& step,
                      const std::string& source, const std::string& destination, int maximum) {
  if (!IsTargetFolder(destination)) return;
  progress.NameProgressStep(step,
                            static_cast<int>(std::min<std::size_t>(CountFiles(files, source), maximum)));
  progress.SetProgressMaximum(maximum);
  progress.SetProgressPosition(0);
  int position = 0;
  CopyFiles(files, source, destination, [&] {
    position = std::min(position + 1, maximum);
    progress.SetProgressPosition(position);
    progress.ProcessPendingEvents();
  });
  progress.SetProgressPosition(0);
}

bool IsMarked(std::string_view name) {
  return name.find("torv") != std::string_view::npos || name.find("TORV") != std::string_view::npos;
}

}  // namespace

bool IsTargetFolder(std::string_view folder) { return platform::windows_path::IsFullPath(folder); }

void CopyOut(platform::FileSystem& files, const std::string& source, const std::string& destination) {
  if (!IsTargetFolder(destination)) return;
  CopyFiles(files, source, destination, [] {});
}

void CopyImages(platform::FileSystem& files, platform::CommandView& progress, const std::string& imagesDir) {
  CopyWithProgress(files, progress, "Изображения", "data\\IMAGES\\", imagesDir, 184);
}

void CopyLibrary(platform::FileSystem& files, platform::CommandView& progress, const std::string& libsDir) {
  CopyWithProgress(files, progress, "Библиотека", "data\\TORV\\", libsDir, 357);
}

void DeleteMarkedFiles(platform::FileSystem& files, const std::string& folder) {
  if (!IsTargetFolder(folder)) return;
  for (const auto& entry : files.List(folder)) {
    if (entry.IsDirectory() || !IsMarked(entry.name)) continue;
    platform::IgnoringFailure([&] { files.DeleteFile(folder + entry.name); });
  }
}

}  // namespace torv
