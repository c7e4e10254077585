// The commands that write: their backups and their records in the install
// log.
#include <chrono>
#include <utility>

#include "catalog/write_checks.h"
#include "installer/installer.h"
#include "installer/local_data.h"
#include "platform/case_folding.h"
#include "platform/errors.h"

namespace torv::installer {
namespace {

// Compares without regard to case, so "Catalog.Mdb" counts. The length check comes first because
// size() is unsigned: for a three-character path, size() - 4 would wrap around and substr would
// throw.
bool IsAccessDatabase(const std::string& path) {
  return path.size() >= 4 && platform::UpperCase(path.substr(path.size() - 4)) == ".MDB";
}

}  // namespace

// Wraps a writing command: it attaches a local record to the statements, boxes and file
// operations, runs the command, detaches everything and appends the record to the install log. The
// command's own outcome is returned unchanged.
catalog::CommandOutcome Installer::Recorded(const std::string& name, bool withGroups,
                                            const std::function<catalog::CommandOutcome()>& command) {
  // Refused while a long command runs, and that one keeps its own record.
  if (runner_.Busy()) return {};
  // Filled before the run, so the record names the version, language and catalog the command
  // started with.
  CommandRecord record{.command = name,
                       .started = services_.clock.Now(),
                       .acadVersion = state_.AcadVersion,
                       .acadLanguage = state_.AcadLanguage,
                       .catalogPath = state_.CatalogPath};
  // The duration comes from a steady clock, which a change of the system time does not affect.
  const auto started = std::chrono::steady_clock::now();
  const auto count = [&record](const catalog::SentStatement& sent) {
    // Queries and failed statements are left out, so the record counts only changes that were
    // carried out.
    if (sent.kind == catalog::SentStatement::Kind::kExecute && !sent.failed)
      record.CountStatement(sent.statement, sent.rows);
  };
  for (catalog::ConnectionSet* set : {&databases_.install, &databases_.catalog, &databases_.footprint})
    set->ObserveStatements(count);
  // Warnings collected earlier go into this record and are emptied, so the next one does not
  // repeat them. This must precede RecordInto, or the assignment would replace messages already
  // recorded.
  record.messages = std::exchange(warnings_, {});
  recording_.RecordInto(&record.messages);
  files_.RecordInto(&record.files);
  record_ = &record;
  // The run reads the groups anew; a run stopped before that keeps the
  // earlier choice as the state, but its record names none.
  std::vector<std::string> earlierGroups = std::exchange(state_.SelectedGroupCodes, {});

  catalog::CommandOutcome outcome;
  // The steps below undo the attachments made above, so Run has to return even when the command
  // fails; outcome then keeps its default value.
  runner_.Run([&] { outcome = command(); }, HandlerRunner::Kind::kLong);

  // From here on nothing may point to the local record, which ends with this method.
  record_ = nullptr;
  files_.RecordInto(nullptr);
  recording_.RecordInto(nullptr);
  for (catalog::ConnectionSet* set : {&databases_.install, &databases_.catalog, &databases_.footprint})
    set->ObserveStatements(nullptr);
  // Empty means that the command took no groups, for example when it was refused because AutoCAD
  // was running. With an earlier choice of two groups, the state gets both back while the record
  // lists none.
  if (state_.SelectedGroupCodes.empty()) {
    state_.SelectedGroupCodes = std::move(earlierGroups);
  } else if (withGroups) {
    record.groups = state_.SelectedGroupCodes;
  }
  record.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  lastRecord_ = record;
  AppendToLog(record);
  return outcome;
}

void Installer::AppendToLog(const CommandRecord& record) {
  AppendTextToLog(FormatRecord(record, services_.locale.DecimalSeparator()));
}

// For a box answered outside a recorded command: it becomes an entry of its own, timed at the
// answer.
void Installer::LogBox(const platform::MessageBox& box, platform::MessageButton answer) {
  AppendTextToLog(FormatBoxRecord(services_.clock.Now(), box, answer));
}

// A set installLogPath_ takes precedence over the local data folder. Failures to write are shown
// and not thrown, because the command being logged has already done its work.
void Installer::AppendTextToLog(const std::string& text) {
  std::string log = installLogPath_;
  if (log.empty()) {
    const std::string folder = LocalDataFolder(services_.environment);
    if (folder.empty()) {
      dialogs_.Error("Журнал установки не записан: не задана папка локальных данных (LOCALAPPDATA).");
      return;
    }
    log = folder + "install.log";
  }
  try {
    AppendToInstallLog(services_.files, log, text);
  } catch (const platform::PlatformError& error) {
    dialogs_.Error(std::string("Журнал установки не записан:\r\n") + error.what());
  }
}

// Throws instead of returning an empty store, so that a command which cannot make its backup stops
// before its first write.
BackupStore Installer::Store() const {
  const std::string folder = LocalDataFolder(services_.environment);
  if (folder.empty()) {
    throw platform::PlatformError(
        "Резервная копия не сделана, команда остановлена, ничего не изменено: не задана папка локальных "
        "данных "
        "(LOCALAPPDATA).");
  }
  return BackupStore(services_.files, services_.clock, folder + "backups\\");
}

// Must run before the first write: if Make throws, the record is left untouched and the caller
// does not reach its writes. Outside a recorded command the backup is still made, under an empty
// command name. inUse names the backup that a restore is reading.
void Installer::BackUpBeforeWriting(const std::vector<std::string>& files, const std::string& inUse) {
  const std::string backup = Store().Make(record_ ? record_->command : std::string(), files, inUse);
  if (!record_) return;
  record_->backup = backup;
  record_->backedUp = files;
  record_->writing = true;
}

std::vector<Backup> Installer::Backups() {
  std::vector<Backup> backups;
  runner_.Run([&] { backups = Store().List(); });
  return backups;
}

bool Installer::DeleteBackup(const std::string& name) {
  bool deleted = false;
  // The name is only looked up in the store, and what gets deleted is the backup that was found.
  // deleted turns true after Delete returns, so a failure reports false.
  runner_.Run([&] {
    BackupStore store = Store();
    const std::optional<Backup> backup = store.Find(name);
    if (!backup) {
      dialogs_.Error("Резервная копия не найдена:\r\n" + store.Folder() + name);
      return;
    }
    store.Delete(*backup);
    deleted = true;
  });
  return deleted;
}

catalog::CommandOutcome Installer::RestoreBackup(const std::string& name) {
  return Recorded("Восстановление", false, [this, &name]() -> catalog::CommandOutcome {
    BackupStore store = Store();
    const std::optional<Backup> backup = store.Find(name);
    if (!backup) {
      dialogs_.Error("Резервная копия не найдена:\r\n" + store.Folder() + name);
      return {};
    }
    if (AutoCadRunning()) return {.retryLater = true};
    // All databases are checked before anything is written, so a refusal leaves every file as it
    // was. The lock file is a sign that the Access database is open elsewhere.
    for (const BackedUpFile& file : backup->files) {
      const std::string lock = catalog::AccessLockFile(file.original);
      if (IsAccessDatabase(file.original) && services_.files.FileExists(lock)) {
        dialogs_.Error("База данных открыта в другой программе. Закройте её и повторите операцию:\r\n" +
                       lock);
        return {.retryLater = true};
      }
    }
    dialogs_.ResetErrorCount();
    std::vector<std::string> originals;
    for (const BackedUpFile& file : backup->files) originals.push_back(file.original);
    // The present files are backed up first, so the restore can itself be undone.
    BackUpBeforeWriting(originals, name);
    store.PutBack(*backup);
    // The store writes through services_.files and not through the recording files_, so the
    // restored files are entered by hand. record_ is set here because Recorded is running this
    // command.
    record_->files.copied = originals;
    dialogs_.Confirm("Файлы восстановлены из резервной копии " + name + ": " +
                     std::to_string(originals.size()));
    return {true, dialogs_.ErrorCount()};
  });
}

}  // namespace torv::installer
