/*
 * Follows handles through UniqueResource with closers that record each number they free instead of
 * freeing anything. The three closers differ in which values count as no handle: 0 by default, a
 * kNone constant, or a Holds predicate. The owners live in inner blocks, so their destructors have
 * run by the time the final state of closed is compared.
 */
#include "platform/unique_resource.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace torv::platform {
namespace {

// The handles each closer freed, in order.
std::vector<int> closed;

struct CloseNumber {
  void operator()(int handle) const { closed.push_back(handle); }
};
// As a descriptor: 0 is a handle, -1 none.
struct CloseDescriptorLike {
  static constexpr int kNone = -1;
  void operator()(int handle) const { closed.push_back(handle); }
};
// As a Win32 handle: two values stand for none.
struct CloseEitherNone {
  static bool Holds(int handle) { return handle != 0 && handle != -1; }
  void operator()(int handle) const { closed.push_back(handle); }
};

class UniqueResourceTest : public ::testing::Test {
 protected:
  // closed is a global shared by the tests, so what an earlier test recorded must go first.
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueResourceTest, EveryHandleIsFreedOnceWhateverItsOwnerDoes) {
  {
    UniqueResource<int, CloseNumber> first(1);
    UniqueResource<int, CloseNumber> second(2);
    UniqueResource<int, CloseNumber> moved(std::move(first));
    EXPECT_FALSE(first.Valid());
    second = std::move(moved);  // frees 2, takes 1
    EXPECT_EQ(closed, std::vector<int>{2});
    // A self-move must leave 1 in place: freeing it here would record it early, and losing it
    // would leave it out of the final list.
    second = std::move(second);
    EXPECT_EQ(second.Get(), 1);
  }
  EXPECT_EQ(closed, (std::vector<int>{2, 1}));
}

TEST_F(UniqueResourceTest, ValuesThatHoldNothingAreNeverFreed) {
  {
    const UniqueResource<int, CloseNumber> none(0);
    const UniqueResource<int, CloseDescriptorLike> failedOpen(-1);
    // The only value in this block that is a handle: with kNone at -1, 0 is freed when the block
    // ends.
    const UniqueResource<int, CloseDescriptorLike> standardInput(0);
    const UniqueResource<int, CloseEitherNone> failedWithNull(0);
    const UniqueResource<int, CloseEitherNone> failedWithInvalid(-1);
    EXPECT_FALSE(none.Valid());
    EXPECT_FALSE(failedOpen.Valid());
    EXPECT_TRUE(standardInput.Valid());
    EXPECT_FALSE(failedWithNull.Valid() || failedWithInvalid.Valid());
  }
  EXPECT_EQ(closed, std::vector<int>{0});
}

TEST_F(UniqueResourceTest, AReleasedOrMovedFromDescriptorHoldsNothing) {
  {
    UniqueResource<int, CloseDescriptorLike> descriptor(0);
    UniqueResource<int, CloseDescriptorLike> taker(std::move(descriptor));
    EXPECT_EQ(descriptor.Get(), -1);
    // Release hands 0 over without closing it, so closed stays empty.
    EXPECT_EQ(taker.Release(), 0);
    EXPECT_EQ(taker.Get(), -1);
  }
  EXPECT_TRUE(closed.empty());
}

}  // namespace
}  // namespace torv::platform
