#include "platform/posix/host_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/errors.h"
#include "tests/fixtures/eventually.h"
#include "tests/platform/posix_test_support.h"

namespace torv::platform::posix {
namespace {

namespace fs = std::filesystem;

// A detached work runs in a copy of this process. Whatever it throws must end
// that copy there, not unwind into the caller's code, which would then run
// twice.
TEST(HostProcessTest, WhatADetachedWorkThrowsEndsItsOwnProcess) {
  const testing::TempDrives folder;
  const fs::path started = folder / "started";
  const fs::path escaped = folder / "escaped";
  const pid_t caller = ::getpid();
  try {
    RunDetached([&]() -> int {
      std::ofstream{started};
      throw PlatformError("Не удалось прочитать пакетный файл");
    });
  } catch (const PlatformError&) {
    if (::getpid() != caller) {
      std::ofstream{escaped};
      ::_exit(0);
    }
    throw;
  }
  ASSERT_TRUE(fixtures::Eventually([&] { return fs::exists(started); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(escaped));
}

}  // namespace
}  // namespace torv::platform::posix
