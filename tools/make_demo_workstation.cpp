// Builds the demo's simulated workstation in a folder and prints the host
// folder of the installer, where the demo script puts the program.
#include <filesystem>
#include <iostream>

#include "tests/fixtures/workstation.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo_workstation <folder>\n";
    return 2;
  }
  std::filesystem::remove_all(argv[1]);
  const torv::fixtures::Workstation workstation(argv[1]);
  workstation.BuildShowcaseMachine();
  std::cout << workstation.Native(torv::fixtures::Workstation::kInstallerDirectory).string() << '\n';
  return 0;
}
