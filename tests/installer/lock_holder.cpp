// Another instance of the installer for the lock tests: on the simulated
// machine whose drives folder is given, takes the lock of the installer
// folder given, says so in the file given, holds it for the time given
// (milliseconds), then ends.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "installer/instance.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/scripted_user.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  torv::fixtures::ScriptedUser nobody;
  torv::fixtures::BoundServices machine({argv[1], argv[2], {}}, nobody);
  const auto lock = torv::installer::LockInstaller(machine.Services(), nobody);
  if (!lock) return 1;
  std::ofstream(argv[3]) << "held";
  std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[4])));
  return 0;
}
