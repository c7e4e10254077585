// Builds the demo's simulated workstation in a folder and prints the host
// folder of the installer, where the demo script puts the program. With
// --wine-prefix, the machine's drive C is that Wine prefix's (the profile
// of the user Wine runs as), and the installer's folder is the ASCII
// "C:\TORV AutoCAD Installer\": Wine's odbc32 and cmd fail on Cyrillic paths.
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "tests/fixtures/workstation.h"

namespace fs = std::filesystem;
using torv::fixtures::Workstation;

int main(int argc, char** argv) {
  const bool wine = argc == 4 && std::string(argv[1]) == "--wine-prefix";
  if (argc != 2 && !wine) {
    std::cerr << "usage: make_demo_workstation [--wine-prefix PREFIX] <folder>\n";
    return 2;
  }
  const fs::path root = argv[argc - 1];
  fs::remove_all(root);
  if (!wine) {
    const Workstation workstation(root);
    workstation.BuildShowcaseMachine();
    std::cout << workstation.Native(Workstation::kInstallerDirectory).string() << '\n';
    return 0;
  }
  const passwd* user = getpwuid(getuid());
  if (user == nullptr) {
    std::cerr << "make_demo_workstation: no name for this user\n";
    return 1;
  }
  const fs::path driveC = fs::path(argv[2]) / "drive_c";
  // Wine links Documents to the host's own; the demo keeps to its prefix.
  const fs::path documents = driveC / "users" / user->pw_name / "Documents";
  if (fs::is_symlink(documents)) {
    fs::remove(documents);
    fs::create_directory(documents);
  }
  fs::create_directories(root / "drives");
  fs::create_directory_symlink(driveC, root / "drives" / "C");
  const std::string installer = "C:\\TORV AutoCAD Installer\\";
  const Workstation workstation(root,
                                {std::string("C:\\users\\") + user->pw_name, "C:\\users\\Public", installer});
  workstation.BuildShowcaseMachine();
  std::cout << workstation.Native(installer).string() << '\n';
  return 0;
}
