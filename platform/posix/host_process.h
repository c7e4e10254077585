#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace torv::platform::posix {

// A program to start on the host.
struct ProgramRun {
  std::filesystem::path program;
  std::vector<std::string> arguments;  // after argv[0], which is the program
  std::filesystem::path directory;
  std::vector<std::string> environment;  // "NAME=value"
  bool discardOutput = false;            // stdout to /dev/null
  bool discardErrors = false;            // stderr to /dev/null
};

// Starts the program and waits for it; returns its exit code. Throws
// PlatformError when it cannot be started.
int RunAndWait(const ProgramRun& run);
// Starts the program in a session of its own and returns at once; nothing is
// left for this process to reap. Throws PlatformError when it cannot be
// started.
void StartDetached(const ProgramRun& run);
// Runs 'work' in a detached process of its own session, as StartDetached
// does for a program; the process ends with work's result, or with 255 when
// work throws.
void RunDetached(const std::function<int()>& work);

// Windows runs a program file whatever its mode; the host needs an exec bit,
// so one is added where a read bit is.
void MakeRunnable(const std::filesystem::path& program);

}  // namespace torv::platform::posix
