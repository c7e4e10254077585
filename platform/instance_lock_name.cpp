#include <cstdint>
#include <cstdio>

#include "platform/instance_lock.h"

namespace torv::platform {

// FNV-1a: the same key gives the same name in every process and build.
std::string InstanceLockName(const std::string& key) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char byte : key) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return "TORV_AutoCAD_Installer_" + std::string(hex);
}

}  // namespace torv::platform
