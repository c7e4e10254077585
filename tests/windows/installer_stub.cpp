// Stands in for TORV_AutoCAD_Installer.exe in the Wine test of the update
// script: writes which installer it is (TORV_STUB_NAME) into "started.txt"
// in its current folder.
#include <cstdio>
#include <fstream>

int main() {
  std::ofstream("started.txt.tmp") << TORV_STUB_NAME;
  std::rename("started.txt.tmp", "started.txt");
  return 0;
}
