#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torv::platform::posix {

// Maps Windows paths onto the host: "X:\a\b" is <drives>/X/a/b, a network
// share's "\\server\share\a" is <drives>/UNC/server/share/a; any other host
// path is "Z:\..." as under Wine. A drive or share without a folder does not
// exist.
class DriveMap {
 public:
  // 'drivesRoot' empty: no drive but Z:. Without 'hostDrive' there is no Z:
  // either, so nothing outside the drive folders can be named (a sandbox).
  explicit DriveMap(const std::filesystem::path& drivesRoot, bool hostDrive = true);
  // The folder named by the TORV_DRIVES environment variable.
  static DriveMap FromEnvironment();

  const std::filesystem::path& DrivesRoot() const { return drivesRoot_; }
  // Host path of the drive's root; nullopt when the drive does not exist.
  std::optional<std::filesystem::path> DriveRoot(char letter) const;
  // Host path for an absolute Windows path (a drive's or a share's). Segments that exist are matched
  // ignoring letter case (Latin and Cyrillic), as NTFS does; the rest are
  // taken as written. nullopt when the drive does not exist, and for a
  // segment that names nothing on Windows ("." or ".." left by "...", or one
  // holding a NUL byte): nothing resolves above the drive's folder.
  std::optional<std::filesystem::path> ToNative(std::string_view absoluteWindowsPath) const;
  // The Windows path of a host path (absolute or relative to the process).
  std::string ToWindows(const std::filesystem::path& native) const;

 private:
  std::optional<std::filesystem::path> ShareRoot(std::string_view uncPath) const;

  std::filesystem::path drivesRoot_;
  bool hostDrive_ = true;
};

}  // namespace torv::platform::posix
