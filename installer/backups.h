#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_services.h"

namespace torv::installer {

// How many commands' backups are kept.
inline constexpr std::size_t kKeptBackups = 5;

// One file of a backup: the copy's name in the backup's folder and the path
// it was copied from.
struct BackedUpFile {
  std::string copy;
  std::string original;
};

// The copies one command made before its first write, in a folder named
// with the date and time ("2024-03-15 14-30-05").
struct Backup {
  std::string name;
  std::string command;  // the command that made it: "Установка", ...
  std::vector<BackedUpFile> files;
  // It holds a file as it was before the program first changed it: kept
  // besides the newest, until the user deletes it.
  bool first = false;
};

// The backups in one folder ("...\backups\"), each in a subfolder with its
// list of files "backup.txt".
class BackupStore {
 public:
  BackupStore(platform::FileSystem& files, const platform::Clock& clock, std::string folder);

  // Copies the files that exist into a new backup and keeps the newest
  // kKeptBackups, the first ones, and 'inUse' (a backup being restored). A
  // backup is a first one when it holds a file that no other backup holds.
  // Returns the new
  // backup's folder. A copy that fails removes what was made and throws
  // PlatformError naming the backup: the caller then writes nothing.
  std::string Make(const std::string& command, const std::vector<std::string>& originals,
                   const std::string& inUse = {});
  // The backups, newest first; a folder without a readable list is left out.
  std::vector<Backup> List() const;
  std::optional<Backup> Find(const std::string& name) const;
  // Copies each file of the backup over its original.
  void PutBack(const Backup& backup);
  // Removes a backup, a first one too. Throws PlatformError when it cannot.
  void Delete(const Backup& backup);

  const std::string& Folder() const { return folder_; }

 private:
  std::string NewBackupName() const;
  std::optional<Backup> Read(const std::string& name) const;
  void Prune(const std::string& inUse);

  platform::FileSystem& files_;
  const platform::Clock& clock_;
  std::string folder_;
};

}  // namespace torv::installer
