#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torv::platform {

// Windows file attribute bits, as FindFirstFileW reports them.
enum FileAttribute : std::uint32_t {
  kAttributeReadOnly = 0x1,
  kAttributeHidden = 0x2,
  kAttributeSystem = 0x4,
  kAttributeDirectory = 0x10,
  kAttributeArchive = 0x20,
  kAttributeReparsePoint = 0x400,
};

// What removing a folder tree does with an entry of these attributes. A
// folder that is a reparse point (a junction) is only unlinked, never
// walked: the files it points to belong to another folder.
enum class RemovalStep { kDeleteFile, kUnlinkFolder, kRemoveTree };
inline RemovalStep RemovalStepFor(std::uint32_t attributes) {
  if ((attributes & kAttributeDirectory) == 0) return RemovalStep::kDeleteFile;
  if ((attributes & kAttributeReparsePoint) != 0) return RemovalStep::kUnlinkFolder;
  return RemovalStep::kRemoveTree;
}

struct DirectoryEntry {
  std::string name;  // as stored, UTF-8
  std::uint32_t attributes = 0;
  bool IsDirectory() const { return (attributes & kAttributeDirectory) != 0; }
};

// Files and folders addressed by Windows path texts (UTF-8, backslashes,
// drive letters). Lookups ignore letter case as NTFS does. A relative path
// resolves against the current directory. Failures throw PlatformError with a
// Russian message naming the path; nothing is left half-done.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The process's current directory, ending with a backslash.
  virtual std::string CurrentDirectory() const = 0;
  // Throws when the folder does not exist.
  virtual void SetCurrentDirectory(const std::string& path) = 0;

  virtual bool FileExists(const std::string& path) const = 0;
  virtual bool DirectoryExists(const std::string& path) const = 0;
  // Attributes of a file or folder; nullopt when it does not exist.
  virtual std::optional<std::uint32_t> Attributes(const std::string& path) const = 0;
  virtual void SetReadOnly(const std::string& path, bool readOnly) = 0;

  // The entries of a folder without "." and "..", in NTFS order (ordinal
  // order of the upper-cased names). Empty when the folder does not exist;
  // throws when it exists but cannot be listed.
  virtual std::vector<DirectoryEntry> List(const std::string& folder) const = 0;

  virtual std::string ReadFile(const std::string& path) const = 0;
  // Replaces the whole file atomically: a temporary file in the same folder
  // is written and renamed over the target, so a failure leaves the old file.
  virtual void WriteFileAtomic(const std::string& path, std::string_view bytes) = 0;
  // Appends to a file, creating it when missing.
  virtual void AppendFile(const std::string& path, std::string_view bytes) = 0;
  // Copies a file over whatever is at 'to', keeping the modification time.
  // The copy is writable even when the source is read-only.
  virtual void CopyFile(const std::string& from, const std::string& to) = 0;
  // Refuses a read-only file and the executable of a running program.
  virtual void DeleteFile(const std::string& path) = 0;
  // Renames a file over whatever file is at 'to', as MoveFileEx does with
  // MOVEFILE_REPLACE_EXISTING: a read-only target or a running program's
  // executable is refused and stays as it was.
  virtual void MoveFile(const std::string& from, const std::string& to) = 0;
  // Creates the folder with any missing parents; an existing folder is fine.
  virtual void CreateDirectories(const std::string& path) = 0;
  // Removes an empty folder.
  virtual void RemoveDirectory(const std::string& path) = 0;
  // Removes a folder with everything below it, children first; stops at
  // the first entry it cannot delete and throws. A junction, at the top or
  // below, is unlinked and what it points to is left alone.
  virtual void RemoveTree(const std::string& path) = 0;
  // Last modification time in nanoseconds since 1970-01-01 UTC.
  virtual std::int64_t ModificationTime(const std::string& path) const = 0;
  // Size in bytes of a file; nullopt when there is no file at 'path'.
  virtual std::optional<std::int64_t> FileSize(const std::string& path) const = 0;
};

}  // namespace torv::platform
