#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "installer/installer.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"
#include "tests/installer/fake_view.h"

namespace torv::installer {

// The demo's workstation with the core on it: a scripted user and a view of
// fields, the core not started yet.
class CoreOnDemoMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_.BuildDemoMachine();
    Prepare(machine_);
    bound_.emplace(machine_.Simulation(), user_);
    services_ = &bound_->Services();
    core_ = std::make_unique<Installer>(*services_, view_.Roles());
  }
  // Lets a test add to the machine before the core exists.
  virtual void Prepare(const fixtures::Workstation&) {}

  // The texts of the boxes shown so far.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : user_.messages) texts.push_back(box.text);
    return texts;
  }

  fixtures::Workstation machine_;
  fixtures::ScriptedUser user_;
  std::optional<fixtures::BoundServices> bound_;
  platform::Services* services_ = nullptr;  // bound_'s
  FakeView view_;
  std::unique_ptr<Installer> core_;
};

}  // namespace torv::installer
