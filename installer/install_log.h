#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installer/recording_file_system.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/system_services.h"

namespace torv::installer {

// The install log grows to this size; then it moves to "<log>.1" (replacing
// the older one) and a new log begins.
inline constexpr std::int64_t kInstallLogLimit = 1 << 20;

// The rows one command deleted from and copied into one table.
struct TableRows {
  std::string table;
  std::int64_t deleted = 0;
  std::int64_t copied = 0;
};

// What one installation, removal, footprint generation or restore did: a
// record of the install log.
struct CommandRecord {
  std::string command;  // "Установка", "Удаление", ...
  platform::DateTime started;
  std::string acadVersion;
  std::string acadLanguage;
  std::string catalogPath;
  std::vector<std::string> groups;  // table codes
  std::vector<TableRows> tables;    // in the order first changed
  FileEffects files;
  std::string backup;                 // the backup made before the first write
  std::vector<std::string> backedUp;  // the files it holds: what the command was to change
  // The command got past its checks: its backup is made and it writes.
  bool writing = false;
  std::vector<std::string> messages;  // every box shown, as MessageText gives it
  double seconds = 0;

  // Counts the rows of a statement that ran: "delete ... from T" deleted
  // them, "insert into T ..." copied them. Others change no rows.
  void CountStatement(const std::string& statement, std::int64_t rows);
  // The rows copied into the maker's footprint table, 0 when none.
  std::int64_t FootprintRows() const;
};

// The files the command rewrote whole among those it backed up: the menu
// files it patched.
std::vector<std::string> PatchedMenuFiles(const CommandRecord& record);
// Seconds for the user, to a tenth: "1,5".
std::string SecondsText(double seconds, const std::string& decimalSeparator);

// The record as the log's lines (CR LF), numbers with 'decimalSeparator'.
std::string FormatRecord(const CommandRecord& record, const std::string& decimalSeparator);

// A box shown outside a command as the log's lines: its time, kind, text
// and the button that closed it.
std::string FormatBoxRecord(const platform::DateTime& shown, const platform::MessageBox& box,
                            platform::MessageButton answer);

// Appends the text to the log, creating its folder; a log that would grow
// past kInstallLogLimit moves to "<log>.1" first.
void AppendToInstallLog(platform::FileSystem& files, const std::string& logPath, const std::string& text);

}  // namespace torv::installer
