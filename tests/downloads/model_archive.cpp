#include "tests/downloads/model_archive.h"

#include "tests/downloads/host_command.h"

namespace torv::downloads::testing {

void WriteModelArchive(const std::filesystem::path& archive,
                       const std::vector<std::pair<std::string, std::string>>& files) {
  const TempFolder folder;
  for (const auto& [path, bytes] : files) WriteHostFile(folder.Path() / path, bytes);
  // 7zz would add to an archive that is there, and refuses a file that is none.
  std::filesystem::remove(archive);
  std::filesystem::create_directories(archive.parent_path());
  RunShell("cd " + ShellQuoted(folder.Path().string()) + " && 7zz a -t7z -bso0 -bsp0 -mx1 " +
           ShellQuoted(std::filesystem::absolute(archive).string()) + " *");
}

}  // namespace torv::downloads::testing
