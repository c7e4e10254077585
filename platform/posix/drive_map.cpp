#include "platform/posix/drive_map.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/case_folding.h"
#include "platform/windows_path.h"

namespace torv::platform::posix {
namespace fs = std::filesystem;
namespace {

// "." and ".." survive in a full path only as names ("..." loses one final
// period, as GetFullPathNameW has it), and Windows finds no file by them; a
// NUL byte ends a name for Windows and the host alike. Followed on the host,
// any of them could lead outside the drive.
bool IsName(std::string_view segment) {
  return segment != "." && segment != ".." && segment.find('\0') == std::string_view::npos;
}

}  // namespace

DriveMap::DriveMap(const fs::path& drivesRoot, bool hostDrive) : hostDrive_(hostDrive) {
  if (!drivesRoot.empty()) drivesRoot_ = fs::absolute(drivesRoot).lexically_normal();
}

DriveMap DriveMap::FromEnvironment() {
  const char* value = std::getenv("TORV_DRIVES");
  return DriveMap(value ? fs::path(value) : fs::path());
}

std::optional<fs::path> DriveMap::DriveRoot(char letter) const {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // Tested before the drives folder, so with the host drive on, a folder named Z there is not
  // consulted.
  if (upper == 'Z' && hostDrive_) return fs::path("/");
  if (drivesRoot_.empty() || upper < 'A' || upper > 'Z') return std::nullopt;
  fs::path root = drivesRoot_ / std::string(1, upper);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return std::nullopt;
  return root;
}

// The folder of a share: <drives>/UNC/<server>/<share>, the two names
// matched ignoring letter case; none when it is not there.
std::optional<fs::path> DriveMap::ShareRoot(std::string_view uncPath) const {
  if (drivesRoot_.empty()) return std::nullopt;
  fs::path root = drivesRoot_ / "UNC";
  const std::string share = windows_path::Root(uncPath);
  std::size_t start = 2;
  for (int name = 0; name < 2; ++name) {
    const std::size_t end = share.find('\\', start);
    const std::string wanted = UpperCase(share.substr(start, end - start));
    start = end + 1;
    std::error_code ec;
    bool found = false;
    if (fs::is_directory(root, ec)) {
      for (fs::directory_iterator it(root, ec), last; !ec && it != last; it.increment(ec)) {
        if (UpperCase(it->path().filename().string()) == wanted && it->is_directory(ec)) {
          root = it->path();
          found = true;
          break;
        }
      }
    }
    if (!found) return std::nullopt;
  }
  return root;
}

std::optional<fs::path> DriveMap::ToNative(std::string_view windowsPath) const {
  std::optional<fs::path> root;
  if (windows_path::IsAbsolute(windowsPath)) {
    root = DriveRoot(windowsPath[0]);
  } else if (windows_path::IsUnc(windowsPath)) {
    root = ShareRoot(windowsPath);
  }
  if (!root) return std::nullopt;
  fs::path native = *root;
  bool exists = true;  // while the segments so far exist, match by case
  for (const auto& segment : windows_path::Segments(windowsPath)) {
    if (!IsName(segment)) return std::nullopt;
    if (exists) {
      std::error_code ec;
      if (fs::exists(native / segment, ec)) {
        native /= segment;
        continue;
      }
      const std::string wanted = UpperCase(segment);
      bool found = false;
      if (fs::is_directory(native, ec)) {
        for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
          const std::string name = it->path().filename().string();
          if (UpperCase(name) == wanted) {
            native /= name;
            found = true;
            break;
          }
        }
      }
      if (found) continue;
      exists = false;
    }
    native /= segment;
  }
  return native;
}

std::string DriveMap::ToWindows(const fs::path& native) const {
  const fs::path absolute = fs::absolute(native).lexically_normal();
  auto toBackslashes = [](std::string text) {
    for (auto& c : text) {
      if (c == '/') c = '\\';
    }
    return text;
  };
  if (!drivesRoot_.empty()) {
    const fs::path relative = absolute.lexically_relative(drivesRoot_);
    const std::string text = relative.generic_string();
    if (!text.empty() && text != "." && text.rfind("..", 0) != 0) {
      const auto slash = text.find('/');
      const std::string drive = text.substr(0, slash);
      if (drive.size() == 1 && std::isalpha(static_cast<unsigned char>(drive[0]))) {
        const std::string rest = slash == std::string::npos ? std::string() : text.substr(slash + 1);
        return drive + ":\\" + toBackslashes(rest);
      }
      // <drives>/UNC/server/share/...: "\\server\share\..."
      if (drive == "UNC" && slash != std::string::npos) {
        const std::string rest = text.substr(slash + 1);
        const auto shareEnd = rest.find('/', rest.find('/') + 1);
        if (rest.find('/') != std::string::npos) {
          std::string unc = "\\\\" + toBackslashes(rest.substr(0, shareEnd)) + "\\";
          if (shareEnd != std::string::npos) unc += toBackslashes(rest.substr(shareEnd + 1));
          return unc;
        }
      }
    }
  }
  std::string text = absolute.generic_string();
  return "Z:" + toBackslashes(text);
}

}  // namespace torv::platform::posix
