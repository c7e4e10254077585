// One installer at a time per folder, between real processes.
#include "installer/instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/eventually.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"

extern char** environ;

namespace torv::installer {
namespace {

namespace fs = std::filesystem;

// The other instance: holds the lock of the installer in 'folder' of
// 'machine' for 'holdMs' once started.
class OtherInstance {
 public:
  OtherInstance(const fixtures::Workstation& machine, const std::string& folder, int holdMs) {
    std::string program = TORV_LOCK_HOLDER, drives = machine.DrivesRoot().string(), folderArgument = folder;
    std::string ready = ready_.string(), hold = std::to_string(holdMs);
    char* argv[] = {program.data(), drives.data(), folderArgument.data(), ready.data(), hold.data(), nullptr};
    if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0) pid_ = 0;
  }
  ~OtherInstance() {
    if (pid_ == 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  OtherInstance(const OtherInstance&) = delete;
  OtherInstance& operator=(const OtherInstance&) = delete;

  bool Holds() const {
    return fixtures::Eventually([this] { return fs::exists(ready_); }, std::chrono::seconds(10));
  }

 private:
  fs::path ready_ = fs::temp_directory_path() / ("torv-lock-ready-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  pid_t pid_ = 0;
};

class InstanceTest : public testing::Test {
 protected:
  // This start of the installer in 'folder' of 'machine': its lock, shown
  // boxes going to user_.
  std::unique_ptr<platform::InstanceLock> Lock(const fixtures::Workstation& machine,
                                               const std::string& folder,
                                               std::chrono::milliseconds wait = kInstanceWait) {
    fixtures::BoundServices start({machine.DrivesRoot(), folder, {}}, user_);
    return LockInstaller(start.Services(), user_, wait);
  }

  fixtures::ScriptedUser user_;
  const fixtures::Workstation machine_;
  const std::string folder_ = std::string(fixtures::Workstation::kInstallerDirectory);
};

TEST_F(InstanceTest, ASecondStartIsTurnedAwayWhileTheFirstRuns) {
  OtherInstance first(machine_, folder_, 60000);
  ASSERT_TRUE(first.Holds());
  // The same folder written in other letter case.
  const std::string same = "c:\\торв autocad installer\\";

  EXPECT_EQ(Lock(machine_, same, std::chrono::milliseconds(300)), nullptr);

  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, platform::MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text,
            "ТОРВ AutoCAD Installer уже запущен из этой папки. Дождитесь его завершения:\r\n" + same);
  // Another folder is another installer.
  EXPECT_NE(Lock(machine_, "D:\\Другой установщик\\", std::chrono::milliseconds(300)), nullptr);
}

TEST_F(InstanceTest, AStartWaitsForTheInstanceThatIsEnding) {
  OtherInstance ending(machine_, folder_, 1000);
  ASSERT_TRUE(ending.Holds());

  EXPECT_NE(Lock(machine_, folder_), nullptr);
  EXPECT_TRUE(user_.messages.empty());
}

TEST_F(InstanceTest, TheSameFolderOnAnotherWorkstationIsAnotherInstaller) {
  // Two simulated machines of one host, with the installer in the same
  // Windows folder.
  const fixtures::Workstation other;
  OtherInstance running(other, folder_, 60000);
  ASSERT_TRUE(running.Holds());

  EXPECT_NE(Lock(machine_, folder_, std::chrono::milliseconds(300)), nullptr);
  EXPECT_TRUE(user_.messages.empty());
}

}  // namespace
}  // namespace torv::installer
