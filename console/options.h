#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace torv::console {

// The exit statuses of the unattended program.
enum ExitStatus : int {
  kDone = 0,            // the command reached its closing message with no error box
  kDoneWithErrors = 1,  // it finished, or stopped after it had begun to write, with error boxes
  kUsageError = 2,      // the command line is wrong, or a removal was not confirmed
  kCouldNotRun = 3,     // the command could not run and nothing was written, for good
  // It could not run now and nothing was written: AutoCAD Electrical runs,
  // another installer runs, an update is being installed. Try again later.
  kTryLater = 4,
};

enum class Command { kInstall, kRemove, kFootprints, kTestConnection, kBackups, kRestore, kHelp, kVersion };

// The command line of the unattended program.
struct Options {
  Command command = Command::kHelp;
  std::vector<std::string> groups;          // table codes as ProductGroupTable spells them
  std::string backup;                       // the backup that "restore" puts back
  std::optional<std::string> deleteBackup;  // "backups --delete NAME"
  // What the window lets a user set.
  std::optional<std::string> catalog;
  std::optional<std::string> projectTemplate;
  std::optional<std::string> menuFile;
  std::optional<std::string> acadVersion;
  std::optional<std::string> language;
  bool models = false;
  std::optional<std::string> modelFolder;
  bool deleteArchive = false;  // the answer to the question after the unpack
  int unpackTimeoutSeconds = 3600;
  bool allowUpdate = false;
  std::optional<std::string> log;
  // For deployment tools that run as the system account.
  std::optional<std::string> userProfile;
  std::optional<std::string> publicFolder;
  bool yes = false;  // confirms a removal
};

// A command line that cannot be run; its text says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string HelpText();

}  // namespace torv::console
