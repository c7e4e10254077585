/*
 * Checks how a command's error reaches the user: a lambda passed to Run stands for the command,
 * and what it throws becomes one recorded error box while the outermost Run returns normally. A
 * Run called directly inside another belongs to the outer command, so its error ends both.
 * Commands started through ProcessPendingEvents are reported on their own, and during a kLong
 * command only a kWatcher among them starts. The fake view supplies those events and shows whether
 * the controls are enabled.
 */
#include "installer/handler_runner.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "platform/errors.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/installer/fake_view.h"

namespace torv::installer {
namespace {

class HandlerRunnerTest : public testing::Test {
 protected:
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& box : user_.messages) {
      // Checked here so that a test comparing texts also proves that each box was an error.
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
    throw platform::UserError("Не удалось открыть файл: C:\\a.mdb");
    after = true;
  });
  EXPECT_FALSE(after);
  bool next = false;
  runner_.Run([&] { next = true; });
  EXPECT_TRUE(next);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Не удалось открыть файл: C:\\a.mdb"});
}

TEST_F(HandlerRunnerTest, AProgramFaultIsShownUnderALeadTextOfItsOwn) {
  runner_.Run([] { (void)std::vector<int>{}.at(3); });
  runner_.Run([] { throw std::bad_alloc(); });
  ASSERT_EQ(Shown().size(), 2u);
  // rfind from position 0 can match only at the start, so this compares the prefix and leaves out
  // the rest of the library's text.
  EXPECT_EQ(Shown()[0].rfind("Внутренняя ошибка программы: vector::_M_range_check", 0), 0u) << Shown()[0];
  EXPECT_EQ(Shown()[1], "Внутренняя ошибка программы: std::bad_alloc");
}

TEST_F(HandlerRunnerTest, AnErrorOfACommandRunByAnotherEndsTheCallerToo) {
  bool continued = false;
  runner_.Run([&] {
    // The inner Run shows nothing itself: the error passes through it and out of the outer lambda,
    // so one box appears, not two.
    runner_.Run([] { throw platform::UserError("Ошибка подключения базы"); });
    continued = true;
  });
  EXPECT_FALSE(continued);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Ошибка подключения базы"});
}

TEST_F(HandlerRunnerTest, ACommandStartedFromPendingEventsIsReportedOnItsOwn) {
  bool continued = false;
  view_.pendingEvent = [&] { runner_.Run([] { throw platform::UserError("щелчок во время установки"); }); };
  runner_.Run([&] {
    runner_.ProcessPendingEvents();
    continued = true;
    // Still inside the outer command: a nested error goes to it again.
    runner_.Run([] { throw platform::UserError("после"); });
  });
  EXPECT_TRUE(continued);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"щелчок во время установки", "после"}));
}

TEST_F(HandlerRunnerTest, WhileALongCommandRunsOnlyTheWatcherMayStart) {
  std::vector<std::string> ran;
  view_.pendingEvent = [&] {
    EXPECT_FALSE(view_.commandsEnabled);
    runner_.Run([&] { ran.push_back("short"); });
    runner_.Run([&] { ran.push_back("long"); }, HandlerRunner::Kind::kLong);
    runner_.Run([&] { ran.push_back("watcher"); }, HandlerRunner::Kind::kWatcher);
  };
  runner_.Run(
      [&] {
        EXPECT_TRUE(runner_.Busy());
        runner_.ProcessPendingEvents();
        // What the command itself runs is part of it.
        runner_.Run([&] { ran.push_back("nested"); });
        throw platform::UserError("сбой установки");
      },
      HandlerRunner::Kind::kLong);

  // "short" and "long" were dropped, not put off: neither has run even now that the long command
  // is over.
  EXPECT_EQ(ran, (std::vector<std::string>{"watcher", "nested"}));
  EXPECT_EQ(Shown(), std::vector<std::string>{"сбой установки"});
  // However it ended, the controls are on again and commands run.
  EXPECT_TRUE(view_.commandsEnabled);
  EXPECT_FALSE(runner_.Busy());
  runner_.Run([&] { ran.push_back("after"); });
  EXPECT_EQ(ran.back(), "after");
}

}  // namespace
}  // namespace torv::installer
