#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace torv::downloads::testing {

// A program that starts servers for others (the Wine stage, the demo) and
// runs until it is told to end. Blocks SIGTERM and SIGINT; call it before
// any server starts, so that only WaitForStop receives them.
void BlockStopSignals();
// Returns once SIGTERM or SIGINT came; the servers then end with their objects.
void WaitForStop();

// Writes the values as shell assignments, whole or not at all: whoever waits
// for the file reads it once it is there.
void WriteAssignments(const std::filesystem::path& file, const std::map<std::string, std::string>& values);

}  // namespace torv::downloads::testing
