#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace torv::bench {

// A new folder for a benchmark's files, removed with the object: on tmpfs
// (/dev/shm) when it has 'bytesNeeded' free, so that the disk is not what
// is measured, else in TMPDIR or /tmp.
class BenchFolder {
 public:
  BenchFolder(const std::string& name, std::uintmax_t bytesNeeded);
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  bool OnTmpfs() const { return onTmpfs_; }

 private:
  std::filesystem::path path_;
  bool onTmpfs_ = false;
};

}  // namespace torv::bench
