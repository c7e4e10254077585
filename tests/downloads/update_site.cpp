/*
 * Puts the files of a test release under a web root, has the signing script write their manifest,
 * and formats today's local date.
 */
#include "tests/downloads/update_site.h"

#include <ctime>

namespace torv::downloads::testing {

void PublishRelease(const std::string& isoDate, const std::vector<ReleaseFile>& files,
                    const std::string& privateKey) {
  PublishRelease(Servers().nginx.Root(), isoDate, files, privateKey);
}

void PublishRelease(const std::filesystem::path& siteRoot, const std::string& isoDate,
                    const std::vector<ReleaseFile>& files, const std::string& privateKey) {
  const std::filesystem::path folder = siteRoot / "ftp" / "autocad";
  std::vector<std::string> command = {TORV_SOURCE_DIR "/tools/sign-update.sh", "manifest", privateKey,
                                      isoDate, folder.string()};
  for (const auto& file : files) {
    // The files must be on disk before the command runs, because the manifest states their sizes
    // and hashes. Their names become its last arguments.
    WriteHostFile(folder / file.name, file.bytes);
    command.push_back(file.name);
  }
  RunCommand(command);
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A date such as 15.03.2024 takes 10 characters plus the terminator.
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

}  // namespace torv::downloads::testing
