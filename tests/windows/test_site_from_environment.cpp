// The site of a Windows test program under Wine: the servers that the host
// side of the Wine stage started, named in the environment, their files
// reached through Wine's Z: drive.
#include <string>

#include "platform/windows/win32.h"
#include "tests/downloads/host_files.h"
#include "tests/downloads/test_site.h"
#include "tests/windows/wine_stage.h"

namespace torv::downloads::testing {
namespace {

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace

const TestSite& Site() {
  using windows_testing::StagePath;
  using windows_testing::StageVariable;
  static const TestSite site = [] {
    TestSite made;
    made.httpsHost = StageVariable("TORV_TEST_HOST");
    made.httpsPort = std::stoi(StageVariable("TORV_TEST_HTTPS_PORT"));
    made.siteRoot = StagePath("TORV_TEST_SITE_ROOT");
    made.accessLog = StagePath("TORV_TEST_ACCESS_LOG");
    made.caPem = ReadHostFile(StagePath("TORV_TEST_CA"));
    made.otherCaPem = ReadHostFile(StagePath("TORV_TEST_OTHER_CA"));
    made.ftpHost = StageVariable("TORV_TEST_HOST");
    made.ftpPort = std::stoi(StageVariable("TORV_TEST_FTP_PORT"));
    made.ftpRoot = StagePath("TORV_TEST_FTP_ROOT");
    made.ftpLog = StagePath("TORV_TEST_FTP_LOG");
    made.ftpGreetingWaitBounded = !UnderWine();
    return made;
  }();
  return site;
}

}  // namespace torv::downloads::testing
