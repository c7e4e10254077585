#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/running_processes.h"
#include "platform/posix/shell_launcher.h"

namespace torv::platform::posix {

// How time passes for a script: its waits, and the step to each next line.
// This one sleeps and never stops a script, as cmd; a fuzzer passes one that
// keeps no clock and stops a script that loops.
class CmdPacing {
 public:
  virtual ~CmdPacing() = default;
  virtual void Wait(std::chrono::seconds duration) const;
  // False ends the script before its next line.
  virtual bool NextLine() const;
};

// The pacing of cmd itself, for every script the shell runs.
const CmdPacing& RealTimePacing();

// Runs a cmd.exe script of the commands our product writes: chcp, cd, del,
// ren, xcopy (/e /s /i /u /r /y /q), start, exit, labels with goto, "if [not] exist" and
// "if [not] errorlevel", timeout and ping as waits, echo, rem, and programs
// with their arguments, waited for. The script is read as Windows-1251. A
// command it cannot run is reported on stderr and the script goes on, as cmd
// does.
class CmdInterpreter {
 public:
  // 'directory': the absolute Windows folder the script starts in.
  CmdInterpreter(const ShellLauncher& launcher, std::string directory,
                 const CmdPacing& pacing = RealTimePacing());
  // Runs 'script' (an absolute Windows path) to its end or its "exit";
  // returns the exit code.
  int Run(const std::string& script, const std::string& parameters);

 private:
  struct XcopyOptions {
    bool subfolders = false;         // /e, /s
    bool onlyExisting = false;       // /u: only files the target already has
    bool overwriteReadOnly = false;  // /r
  };
  struct Redirection {
    bool discardOutput = false;
    bool discardErrors = false;
  };

  void Load(const std::string& script, const std::string& parameters);
  void Execute(std::string_view line);
  void Dispatch(std::string_view command);
  bool RunInternal(std::string_view name, std::string_view arguments);
  void RunProgram(std::string_view commandLine);
  void ChangeDirectory(std::string_view arguments);
  void Delete(std::string_view arguments);
  void DeleteMatching(const std::string& path, bool force, bool recurse);
  void Rename(std::string_view arguments);
  void Xcopy(std::string_view arguments);
  bool CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                  const XcopyOptions& options, const std::set<FileId>& running, int& copied) const;
  void Start(std::string_view arguments);
  void Goto(std::string_view label);
  void If(std::string_view arguments);
  void Echo(std::string_view text);
  void Wait(std::string_view command, std::string_view arguments);
  bool Exists(const std::string& path) const;
  std::string Absolute(std::string_view path) const;
  void Print(int fd, const std::string& text) const;
  void Error(const std::string& message) const;

  const ShellLauncher& launcher_;
  const CmdPacing& pacing_;
  std::string directory_;  // ends with a backslash
  std::vector<std::string> lines_;
  std::vector<std::string> arguments_;  // %0..%9
  std::string allArguments_;            // %*
  std::size_t next_ = 0;
  bool stopped_ = false;
  int exitCode_ = 0;         // ERRORLEVEL
  Redirection redirection_;  // of the line being run
};

}  // namespace torv::platform::posix
