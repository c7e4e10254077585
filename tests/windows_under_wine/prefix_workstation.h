#pragma once

#include <string>

#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/workstation.h"
#include "tests/windows_under_wine/stage_environment.h"

namespace torv::wine_stage {

// The folder comes first, as a base, so that it exists before the
// workstation is built in it and is removed after it.
struct PrefixWorkstationFolder {
  fixtures::TempFolder folder;
};

// The demo's workstation in a temporary folder whose drive C is the prefix's:
// the Wine user's profile, C:\users\Public, and the installer in 'installer'.
class PrefixWorkstation : private PrefixWorkstationFolder, public fixtures::Workstation {
 public:
  explicit PrefixWorkstation(const std::string& installer)
      : fixtures::Workstation(folder.Path(),
                              {LinkPrefixDriveC(folder.Path()), "C:\\users\\Public", installer}) {
    BuildDemoMachine();
  }
};

}  // namespace torv::wine_stage
