#include <stdexcept>

#include "tests/catalog/catalog_command_fixture.h"

namespace torv::catalog::testing {
namespace {

// The window's after-connect events hang on this: told once per connect that
// opened the set, and not for one that failed.
TEST_F(CatalogCommandTest, ASetTellsOfEachConnectThatOpenedIt) {
  int told = 0;
  sets_->footprint.OnConnected([&told] { ++told; });
  sets_->footprint.Connect(catalogPath_);
  sets_->footprint.Connect(catalogPath_);
  EXPECT_EQ(told, 2);

  EXPECT_ANY_THROW(sets_->footprint.Connect(kCatalogs + "нет такой.mdb"));
  EXPECT_FALSE(sets_->footprint.IsOpen());
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace torv::catalog::testing
