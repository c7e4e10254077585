#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace torv::installer {

// What a command did to files, as the install log tells it.
struct FileEffects {
  std::vector<std::string> copied;   // targets of copies
  std::vector<std::string> deleted;  // files deleted
  std::vector<std::string> removedFolders;
  std::vector<std::string> written;  // files rewritten whole (the menu files)
};

// A file system that passes everything on and notes the changes into the
// effects given to it, while it is given some.
class RecordingFileSystem : public platform::FileSystem {
 public:
  explicit RecordingFileSystem(platform::FileSystem& files) : files_(files) {}

  void RecordInto(FileEffects* effects) { effects_ = effects; }

  std::string CurrentDirectory() const override { return files_.CurrentDirectory(); }
  void SetCurrentDirectory(const std::string& path) override { files_.SetCurrentDirectory(path); }
  bool FileExists(const std::string& path) const override { return files_.FileExists(path); }
  bool DirectoryExists(const std::string& path) const override { return files_.DirectoryExists(path); }
  std::optional<std::uint32_t> Attributes(const std::string& path) const override {
    return files_.Attributes(path);
  }
  void SetReadOnly(const std::string& path, bool readOnly) override { files_.SetReadOnly(path, readOnly); }
  std::vector<platform::DirectoryEntry> List(const std::string& folder) const override {
    return files_.List(folder);
  }
  std::string ReadFile(const std::string& path) const override { return files_.ReadFile(path); }
  void WriteFileAtomic(const std::string& path, std::string_view bytes) override;
  void AppendFile(const std::string& path, std::string_view bytes) override;
  void CopyFile(const std::string& from, const std::string& to) override;
  void DeleteFile(const std::string& path) override;
  void MoveFile(const std::string& from, const std::string& to) override;
  void CreateDirectories(const std::string& path) override { files_.CreateDirectories(path); }
  void RemoveDirectory(const std::string& path) override;
  void RemoveTree(const std::string& path) override;
  std::int64_t ModificationTime(const std::string& path) const override {
    return files_.ModificationTime(path);
  }
  std::optional<std::int64_t> FileSize(const std::string& path) const override {
    return files_.FileSize(path);
  }

 private:
  void Note(std::vector<std::string> FileEffects::*list, const std::string& path) {
    if (effects_) (effects_->*list).push_back(path);
  }

  platform::FileSystem& files_;
  FileEffects* effects_ = nullptr;
};

}  // namespace torv::installer
