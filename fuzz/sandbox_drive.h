#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/posix/drive_map.h"
#include "platform/posix/posix_file_system.h"

namespace torv::fuzz {

// A temporary folder with one drive, C:, and no Z:, so that no path a fuzzed
// input names lies outside it. One per harness process, removed at its end.
class SandboxDrive {
 public:
  SandboxDrive();
  ~SandboxDrive();
  SandboxDrive(const SandboxDrive&) = delete;
  SandboxDrive& operator=(const SandboxDrive&) = delete;

  platform::posix::DriveMap Drives() const { return platform::posix::DriveMap(root_, false); }
  // The drive's file system, with C:\ as its current directory.
  platform::FileSystem& Files() { return files_; }
  // Empties the drive, read-only files included, for the next input.
  void Clear();
  // Writes a file at a Windows path on C:, creating its folders.
  void Write(const std::string& windowsPath, std::string_view bytes);

 private:
  std::filesystem::path root_;
  platform::posix::PosixFileSystem files_;
};

// The process's sandbox, made on first use.
SandboxDrive& Sandbox();

}  // namespace torv::fuzz
