// The simulated cmd: the input is a script, run in a sandbox drive where it
// meets a few files and folders. The sandbox has no Z: drive, this process
// can start no other, waits take no time, and a script stops after 1000
// lines, as a loop would never end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "fuzz/no_new_processes.h"
#include "fuzz/sandbox_drive.h"
#include "platform/posix/cmd_interpreter.h"
#include "platform/posix/shell_launcher.h"

namespace {

using namespace torv;

class NoClock : public platform::posix::CmdPacing {
 public:
  void Wait(std::chrono::seconds) const override {}
  bool NextLine() const override { return ++lines_ <= 1000; }
  void Reset() { lines_ = 0; }

 private:
  mutable int lines_ = 0;
};

}  // namespace

// LeakSanitizer stops the world with a clone the filter forbids.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::clearenv();  // no PATH, no xdg-open, no shell log: nothing outside the sandbox
  fuzz::Sandbox();
  fuzz::ForbidNewProcesses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& sandbox = fuzz::Sandbox();
  sandbox.Clear();
  sandbox.Write("C:\\Work\\7z\\7zG.exe", "MZ");
  sandbox.Write("C:\\Data\\sub\\inner\\keep.txt", "x");
  sandbox.Write("C:\\Data\\Файл.tmp", "x");
  sandbox.Write("C:\\Data\\только чтение.txt", "x");
  sandbox.Files().SetReadOnly("C:\\Data\\только чтение.txt", true);
  sandbox.Write("C:\\Work\\script.cmd", fuzz::Bytes(data, size));
  static NoClock pacing;
  pacing.Reset();
  const platform::posix::ShellLauncher launcher(sandbox.Drives(), {});
  platform::posix::CmdInterpreter(launcher, "C:\\Work\\", pacing).Run("C:\\Work\\script.cmd", "");
  return 0;
}
