#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace torv::platform {
namespace {

// Both faces remove trees by this decision; Wine cannot make a junction, so
// the Windows face's answer for one is checked here.
TEST(RemovalStepTest, JunctionsAreUnlinkedFoldersWalkedFilesDeleted) {
  const std::pair<std::uint32_t, RemovalStep> cases[] = {
      {0x20, RemovalStep::kDeleteFile},     // a file
      {0x21, RemovalStep::kDeleteFile},     // a read-only file (the deletion refuses it)
      {0x420, RemovalStep::kDeleteFile},    // a symbolic link to a file
      {0x10, RemovalStep::kRemoveTree},     // a folder
      {0x16, RemovalStep::kRemoveTree},     // a hidden system folder
      {0x410, RemovalStep::kUnlinkFolder},  // a junction
      {0x417, RemovalStep::kUnlinkFolder},  // a junction with every other bit
  };
  for (const auto& [attributes, step] : cases) EXPECT_EQ(RemovalStepFor(attributes), step) << attributes;
}

}  // namespace
}  // namespace torv::platform
