#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/console/program_run.h"
#include "tests/fixtures/demo_machine_paths.h"
#include "tests/fixtures/workstation.h"

namespace torv::console::fixture {

namespace fs = std::filesystem;
using fixtures::Workstation;

using namespace fixtures::demo_paths;

class ConsoleProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Build(machine_);
    Prepare(machine_);
    program_ = machine_.Native(kInstaller + "torv-installer");
    fs::copy_file(TORV_CONSOLE_PROGRAM, program_);
    environment_ = machine_.Simulation().environment;
    environment_["TORV_DRIVES"] = machine_.DrivesRoot().string();
  }

  // The machine the program runs on: the demo's.
  virtual void Build(const Workstation& machine) { machine.BuildDemoMachine(); }
  // Lets a test add to the machine before the program is put there.
  virtual void Prepare(const Workstation&) {}

  // Runs the program from its folder, as a deployment tool would.
  Result Run(const Lines& arguments) {
    Lines command = {program_.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProcess(command, environment_, program_.parent_path(), machine_.Root());
  }

  // The bytes of the files a catalog command changes.
  Lines TargetFiles() const {
    return {machine_.ReadFile(kCatalog), machine_.ReadFile(kFootprints), machine_.ReadFile(kMenuFile)};
  }

  Workstation machine_;
  fs::path program_;
  std::map<std::string, std::string> environment_;
};

}  // namespace torv::console::fixture
