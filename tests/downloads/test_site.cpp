#include "tests/downloads/test_site.h"

#include <sstream>

#include "tests/downloads/host_files.h"

namespace torv::downloads::testing {

void TestSite::Publish(const std::string& uri, const std::string& bytes) const {
  WriteHostFile(siteRoot / uri.substr(1), bytes);
}

void TestSite::PublishFtp(const std::string& path, const std::string& bytes) const {
  WriteHostFile(ftpRoot / path, bytes);
}

std::vector<std::string> TestSite::FtpCommands() const {
  std::vector<std::string> commands;
  if (!std::filesystem::exists(ftpLog)) return commands;
  std::istringstream lines(ReadHostFile(ftpLog));
  for (std::string line; std::getline(lines, line);) commands.push_back(line);
  return commands;
}

}  // namespace torv::downloads::testing
