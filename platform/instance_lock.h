#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace torv::platform {

// A lock that one process at a time holds, across the processes of this
// user: a named mutex on Windows, an flock on POSIX. Released with the
// object, or by the system when its process ends.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};

// The lock named by 'key' (any text; letter case counts). Waits up to 'wait'
// while another process holds it; nullptr when it is still held then.
// Throws PlatformError when the lock cannot be made at all.
std::unique_ptr<InstanceLock> AcquireInstanceLock(const std::string& key, std::chrono::milliseconds wait);

// A name made of the key's hash, for the system's own object names.
std::string InstanceLockName(const std::string& key);

}  // namespace torv::platform
