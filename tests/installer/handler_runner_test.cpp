#include "installer/handler_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/fixtures/scripted_user.h"
#include "tests/installer/fake_view.h"

namespace torv::installer {
namespace {

class HandlerRunnerTest : public testing::Test {
 protected:
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& box : user_.messages) {
      EXPECT_EQ(box.kind, platform::MessageKind::Error);
      texts.push_back(box.text);
    }
    return texts;
  }

  fixtures::ScriptedUser user_;
  FakeView view_;
  HandlerRunner runner_{user_, view_};
};

TEST_F(HandlerRunnerTest, AnEscapingErrorIsShownAndTheNextCommandRuns) {
  bool after = false;
  runner_.Run([&] {
    throw std::runtime_error("Не удалось открыть файл: C:\\a.mdb");
    after = true;
  });
  EXPECT_FALSE(after);
  bool next = false;
  runner_.Run([&] { next = true; });
  EXPECT_TRUE(next);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Не удалось открыть файл: C:\\a.mdb"});
}

TEST_F(HandlerRunnerTest, AnErrorOfACommandRunByAnotherEndsTheCallerToo) {
  bool continued = false;
  runner_.Run([&] {
    runner_.Run([] { throw std::runtime_error("Ошибка подключения базы"); });
    continued = true;
  });
  EXPECT_FALSE(continued);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Ошибка подключения базы"});
}

TEST_F(HandlerRunnerTest, ACommandStartedFromPendingEventsIsReportedOnItsOwn) {
  bool continued = false;
  view_.pendingEvent = [&] { runner_.Run([] { throw std::runtime_error("щелчок во время установки"); }); };
  runner_.Run([&] {
    runner_.ProcessPendingEvents();
    continued = true;
    // Still inside the outer command: a nested error goes to it again.
    runner_.Run([] { throw std::runtime_error("после"); });
  });
  EXPECT_TRUE(continued);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"щелчок во время установки", "после"}));
}

}  // namespace
}  // namespace torv::installer
