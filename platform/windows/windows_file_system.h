#pragma once

#include "platform/file_system.h"

namespace torv::platform::windows {

// The file system through the wide-char Win32 calls. Paths go to Windows as
// they are, so relative paths resolve against the process's current
// directory and letter case is the volume's business.
class WindowsFileSystem : public FileSystem {
 public:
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
};

}  // namespace torv::platform::windows
