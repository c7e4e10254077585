// Every Windows program of the build carries the application manifest; this
// test program is one of them.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/win32.h"

namespace {

TEST(ApplicationManifest, RunsAsInvokerOnTheSupportedVersionsWithLongPaths) {
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(found, nullptr);
  const HGLOBAL loaded = LoadResource(nullptr, found);
  ASSERT_NE(loaded, nullptr);
  const std::string manifest(static_cast<const char*>(LockResource(loaded)), SizeofResource(nullptr, found));

  EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"),
            std::string::npos);
  // Windows 7, 8, 8.1, and 10 and 11.
  for (const char* id :
       {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_NE(manifest.find(id), std::string::npos) << id;
  }
  EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos);
}

}  // namespace
