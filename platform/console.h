#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace torv::platform {

enum class ConsoleStream { kOutput, kErrors };

// The unattended program's standard output and error streams.
class Console {
 public:
  virtual ~Console() = default;
  // Writes UTF-8 text: to a console window through its wide-character
  // calls, so that Cyrillic shows whatever its code page; to a file or pipe
  // as the UTF-8 bytes.
  virtual void Write(ConsoleStream stream, std::string_view text) = 0;
  // A terminal, where a progress bar may redraw its line.
  virtual bool IsTerminal(ConsoleStream stream) const = 0;
};

// The streams of this process, on the face of this build.
std::unique_ptr<Console> CreateConsole();

// The program's arguments after its name, as UTF-8: Windows keeps them as
// UTF-16, whatever the code page of main's 'argv'.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace torv::platform
