#pragma once

#include <memory>
#include <string>

#include "platform/network.h"

namespace torv::downloads {

// The state of the 3D model download, kept by the window's InstallerState.
struct ModelPackageState {
  // The client of the download under way; none outside the 3D step.
  std::unique_ptr<platform::FtpClient> FtpClient;
  // What SIZE reported for the archive; -1 when the query failed.
  double FtpRemoteSize = 0;
  // Bytes read from the data connection in this step. A double holds the
  // count of a file of many gigabytes exactly.
  double FtpReceivedBytes = 0;
  // Edit4's text + "3D.7z", set just before the unpack script is written.
  std::string ModelArchivePath;
};

}  // namespace torv::downloads
