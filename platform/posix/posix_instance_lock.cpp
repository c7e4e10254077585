#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/errors.h"
#include "platform/instance_lock.h"

namespace torv::platform {
namespace {

// An flock on a file in the temporary folder, named by the key's hash.
class FileLock : public InstanceLock {
 public:
  explicit FileLock(int descriptor) : descriptor_(descriptor) {}
  ~FileLock() override { ::close(descriptor_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int descriptor_;
};

}  // namespace

std::unique_ptr<InstanceLock> AcquireInstanceLock(const std::string& key, std::chrono::milliseconds wait) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (InstanceLockName(key) + ".lock");
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    throw PlatformError("Не удалось создать файл блокировки: " + path.string() + " (" + std::strerror(errno) +
                        ")");
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(descriptor);
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::make_unique<FileLock>(descriptor);
}

}  // namespace torv::platform
