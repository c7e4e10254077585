#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/posix/simulation.h"
#include "tests/downloads/update_site.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"

namespace torv::app {

// The window on a simulated workstation with the product data installed,
// answered by a scripted user. The download server is the tests' nginx on
// loopback, publishing data as old as the built-in default date, so that a
// start finds no update unless a test publishes one.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    workstation_.InstallProductData();
    const auto& servers = downloads::testing::Servers();
    workstation_.WriteFile(std::string(fixtures::Workstation::kInstallerDirectory) + "test-ca.pem",
                           servers.CaPem());
    workstation_.WriteConfigIni("[Download]\r\nServer=" + servers.nginx.Server() +
                                "\r\nCaBundle=test-ca.pem\r\n");
    downloads::testing::PublishStatus("09.09.1999");
    PrepareWorkstation(workstation_);
    machine_.emplace(Simulation(), user_);
    services_ = &machine_->Services();
    form_ = std::make_unique<TForm1>(*services_);
    form_->show();
  }
  // Lets a test lay out the machine before the window starts.
  virtual void PrepareWorkstation(const fixtures::Workstation&) {}
  virtual platform::posix::SimulationOptions Simulation() const { return workstation_.Simulation(); }

  static std::vector<std::string> Captions(const TListBox* list) {
    std::vector<std::string> captions;
    for (int row = 0; row < list->count(); ++row) {
      captions.push_back(list->item(row)->text().toStdString());
    }
    return captions;
  }

  fixtures::Workstation workstation_;
  fixtures::ScriptedUser user_;
  std::optional<fixtures::BoundServices> machine_;
  platform::Services* services_ = nullptr;  // machine_'s
  std::unique_ptr<TForm1> form_;
};

}  // namespace torv::app
