// Writes the demo's stand-in for the maker's payload of a Windows installer
// folder: TORV_install.mdb and footprint_lookup.mdb (the Access stand-in,
// read with Driver=SQLite3), the notes PDF and a config.ini that names a
// server on loopback. A setup made from it is not for release.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/fixtures/workstation.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_windows_demo_payload <folder>\n";
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path machineRoot = out.string() + ".machine";
  fs::remove_all(out);
  fs::remove_all(machineRoot);
  {
    const torv::fixtures::Workstation machine(machineRoot);
    machine.BuildShowcaseMachine();
    const fs::path installer = machine.Native(torv::fixtures::Workstation::kInstallerDirectory);
    fs::create_directories(out);
    for (const char* name :
         {"TORV_install.mdb", "footprint_lookup.mdb", "комментарии по работе с БД ТОРВ.pdf"})
      fs::copy_file(installer / name, out / name);
  }
  fs::remove_all(machineRoot);
  // The demo's download server listens on loopback (make demo-windows).
  std::ofstream(out / "config.ini", std::ios::binary)
      << "[Download]\r\nServer=localhost:8443\r\n\r\n[Database]\r\nDriver=SQLite3\r\n";
  std::cout << out.string() << '\n';
  return 0;
}
