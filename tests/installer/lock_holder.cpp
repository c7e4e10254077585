// Another instance of the installer for the lock tests: takes the lock of
// the folder given, says so in the file given, holds it for the time given
// (milliseconds), then ends.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "installer/instance.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const auto lock = torv::platform::AcquireInstanceLock(torv::installer::InstanceKey(argv[1]),
                                                        torv::installer::kInstanceWait);
  if (!lock) return 1;
  std::ofstream(argv[2]) << "held";
  std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[3])));
  return 0;
}
