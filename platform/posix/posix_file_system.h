#pragma once

#include <sys/stat.h>

#include <utility>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/running_processes.h"

namespace torv::platform::posix {

// Windows file semantics over the drive folders of a DriveMap. The current
// directory is held here, not taken from the process. Because tests run as
// root, the read-only attribute (a file without write bits) is enforced here,
// and so is a folder that may not be listed (one without read bits).
// Folders have no read-only attribute; hidden and system are never set.
class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem(DriveMap drives, const std::string& currentDirectory);

  std::string CurrentDirectory() const override;
  void SetCurrentDirectory(const std::string& path) override;
  bool FileExists(const std::string& path) const override;
  bool DirectoryExists(const std::string& path) const override;
  std::optional<std::uint32_t> Attributes(const std::string& path) const override;
  void SetReadOnly(const std::string& path, bool readOnly) override;
  std::vector<DirectoryEntry> List(const std::string& folder) const override;
  std::string ReadFile(const std::string& path) const override;
  void WriteFileAtomic(const std::string& path, std::string_view bytes) override;
  void AppendFile(const std::string& path, std::string_view bytes) override;
  void CopyFile(const std::string& from, const std::string& to) override;
  void DeleteFile(const std::string& path) override;
  void MoveFile(const std::string& from, const std::string& to) override;
  void CreateDirectories(const std::string& path) override;
  void RemoveDirectory(const std::string& path) override;
  void RemoveTree(const std::string& path) override;
  std::int64_t ModificationTime(const std::string& path) const override;
  std::optional<std::int64_t> FileSize(const std::string& path) const override;

 private:
  struct Target {
    std::string windows;  // absolute
    std::optional<std::filesystem::path> native;
  };
  Target Resolve(const std::string& path) const;
  // Resolves a file that is about to be written: a folder, a read-only file
  // or a missing drive fails with 'lead'. Also returns what stands there now.
  std::pair<Target, std::optional<struct stat>> ResolveWritable(std::string_view lead,
                                                                const std::string& path) const;
  void DeleteResolved(const Target& target, const std::set<FileId>& running) const;
  void RemoveResolved(const Target& target, RemovalStep step, const std::set<FileId>& running) const;

  DriveMap drives_;
  std::string currentDirectory_;
};

}  // namespace torv::platform::posix
