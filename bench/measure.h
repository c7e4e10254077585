#pragma once

#include <string>
#include <vector>

namespace torv::bench {

// Processor time of this process so far, all its threads: on tmpfs the
// database work is processor time, and it does not count the time the
// shared machine gives to others.
double CpuSeconds();

// One run of another program.
struct ChildRun {
  double seconds = 0;     // wall time
  double cpuSeconds = 0;  // user and system time
  double peakRssMib = 0;  // peak resident set
  std::string output;     // what it wrote to ChildFiles::output
};

// Files for a child's standard streams; an empty name leaves the stream as
// it is.
struct ChildFiles {
  std::string input;
  std::string output;
  std::string errors;
};

// Runs 'argv' (argv[0] looked up on PATH) to its end and measures it alone.
// Throws when it cannot start or does not exit with status 0; the message
// then ends with what it wrote to 'files.errors'.
ChildRun RunChild(const std::vector<std::string>& argv, const ChildFiles& files = {});

}  // namespace torv::bench
