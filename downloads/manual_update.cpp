#include "downloads/manual_update.h"

#include "downloads/server_address.h"

namespace torv::downloads {

void OpenManualUpdate(platform::Shell& shell, const std::string& server) {
  // Whether a browser came up is not reported, as ShellExecute's result is
  // not looked at.
  shell.Open("", ServerUrl(server, "/ftp/autocad/TORV_AE_install.7z"), "", "",
             platform::ShowCommand::kHidden);
}

}  // namespace torv::downloads
