#pragma once

#include <string>
#include <vector>

#include "catalog/connection_set.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"

namespace torv::catalog {

// Access keeps "<name>.ldb" beside a database that a program has open.
std::string AccessLockFile(const std::string& database);

// What a command that writes checks before its first write: every cause
// that would stop it halfway, gathered so that the user hears of all of them
// at once and nothing is changed. Rights on folders are not checked: only
// the write itself can tell.
class WriteChecks {
 public:
  explicit WriteChecks(const platform::FileSystem& files) : files_(files) {}

  // A folder the command writes into must exist.
  void Folder(const std::string& folder);
  // A database the command changes: not read-only and not open in AutoCAD
  // Electrical; a missing one fails only when 'required'.
  void TargetDatabase(const std::string& path, bool required);
  // A file the command rewrites: there and not read-only.
  void TargetFile(const std::string& path);
  // A file the command reads its data from must exist.
  void SourceFile(const std::string& path);
  // A database the command copies from: there, opening on the driver, and
  // holding every one of 'tables'.
  void SourceDatabase(const std::string& path, const std::vector<std::string>& tables,
                      const DatabaseDriver& driver);

  // Shows every failure in one error box, a line for each file or folder.
  // Returns true when there was none.
  bool Passed(platform::Dialogs& dialogs) const;

 private:
  void Fail(const std::string& path, const std::string& reason);
  bool ReadOnly(const std::string& path) const;

  const platform::FileSystem& files_;
  std::vector<std::string> failures_;
};

}  // namespace torv::catalog
