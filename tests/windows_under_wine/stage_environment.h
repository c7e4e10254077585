#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// What scripts/run-wine-tests.sh hands the host side of a Wine test: the
// prefix, the builds and the servers, in the environment.
namespace torv::wine_stage {

inline std::string Stage(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    throw std::runtime_error(std::string(name) + " is not set: run this test with scripts/run-wine-tests.sh");
  return value;
}

// The user Wine runs as, whose profile the prefix holds.
inline std::string WineUser() {
  const passwd* user = getpwuid(getuid());
  if (user == nullptr) throw std::runtime_error("no name for this user");
  return user->pw_name;
}

// Makes the prefix's drive C the C drive of a workstation built in 'root'
// and returns the Windows path of the user's profile there. Wine links
// Documents to the host's own when the host has one; the prefix is thrown
// away, so its Documents becomes a folder of its own.
inline std::string LinkPrefixDriveC(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  const fs::path driveC = fs::path(Stage("WINEPREFIX")) / "drive_c";
  const fs::path documents = driveC / "users" / WineUser() / "Documents";
  if (fs::is_symlink(documents)) {
    fs::remove(documents);
    fs::create_directory(documents);
  }
  fs::create_directories(root / "drives");
  fs::create_directory_symlink(driveC, root / "drives" / "C");
  return "C:\\users\\" + WineUser();
}

}  // namespace torv::wine_stage
