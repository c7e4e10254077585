#pragma once

#include "platform/file_system.h"

namespace torv::bench {

// A file system that passes every call on and adds up the processor time
// the calls took, so that a command's file steps can be told apart from
// its database steps.
class TimedFileSystem : public platform::FileSystem {
 public:
  explicit TimedFileSystem(platform::FileSystem& files) : files_(files) {}

  // Processor time spent in the calls so far.
  double CpuSeconds() const { return seconds_; }

  std::string CurrentDirectory() const override;
  void SetCurrentDirectory(const std::string& path) override;
  bool FileExists(const std::string& path) const override;
  bool DirectoryExists(const std::string& path) const override;
  std::optional<std::uint32_t> Attributes(const std::string& path) const override;
  void SetReadOnly(const std::string& path, bool readOnly) override;
  std::vector<platform::DirectoryEntry> List(const std::string& folder) const override;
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
  template <typename Call>
  auto Timed(Call call) const;

  platform::FileSystem& files_;
  mutable double seconds_ = 0;
};

}  // namespace torv::bench
