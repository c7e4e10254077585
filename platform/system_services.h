#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torv::platform {

class Environment {
 public:
  virtual ~Environment() = default;
  // nullopt when the variable is not set.
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
  virtual void Set(const std::string& name, const std::string& value) = 0;
  virtual void Unset(const std::string& name) = 0;
};

// The folders Windows keeps for the user (SHGetKnownFolderPath), which a
// company may redirect to a server, away from USERPROFILE.
class KnownFolders {
 public:
  virtual ~KnownFolders() = default;
  // The user's Documents folder as a Windows path (UNC paths included);
  // nullopt when there is none.
  virtual std::optional<std::string> Documents() const = 0;
};

class DiskSpace {
 public:
  virtual ~DiskSpace() = default;
  // Free bytes available to the user on the volume of 'root' ("C:\");
  // -1 when the volume does not exist.
  virtual std::int64_t FreeBytes(const std::string& root) const = 0;
};

class ProcessList {
 public:
  virtual ~ProcessList() = default;
  // File names of the executables of the running processes ("7zG.exe").
  virtual std::vector<std::string> ExecutableNames() const = 0;
};

// How a started program shows its window: SW_SHOWNORMAL or SW_HIDE.
enum class ShowCommand { kNormal, kHidden };

class Shell {
 public:
  virtual ~Shell() = default;
  // Starts a file or address as ShellExecuteW does, without waiting. An
  // empty 'verb' is the default verb of the target's type, which need not be
  // "open". Returns false when nothing could be started.
  virtual bool Open(const std::string& verb, const std::string& target, const std::string& parameters,
                    const std::string& directory, ShowCommand show) = 0;
};

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const Date&) const = default;
};

// The user's regional settings (Windows: the user locale; POSIX: the
// process locale named by LC_ALL / LC_TIME / LC_NUMERIC / LANG).
class Locale {
 public:
  virtual ~Locale() = default;
  virtual std::string FormatShortDate(const Date& date) const = 0;
  // nullopt when the text is not a valid date in the short date format.
  virtual std::optional<Date> ParseShortDate(const std::string& text) const = 0;
  virtual std::string DecimalSeparator() const = 0;
};

// A moment of the local time, to the second.
struct DateTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  auto operator<=>(const DateTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Today() const = 0;
  // Now in the local time zone: names backups and dates the install log.
  virtual DateTime Now() const = 0;
};

}  // namespace torv::platform
