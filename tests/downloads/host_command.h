#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/downloads/host_files.h"
#include "tests/fixtures/temp_folder.h"

namespace torv::downloads::testing {

// Runs a host program to its end; throws when it fails to start or exits
// with anything but 0.
void RunCommand(const std::vector<std::string>& argv);
// Runs a /bin/sh command line.
void RunShell(const std::string& commandLine);
// 'text' quoted for /bin/sh.
std::string ShellQuoted(const std::string& text);

// A new empty folder under the temporary folder, removed with the object.
using fixtures::TempFolder;

}  // namespace torv::downloads::testing
