#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/system_services.h"

namespace torv::platform {

class Network;
class SignatureVerifier;

// The outside world as the product sees it, handed to the window at creation.
// Not owned: whoever builds it keeps the services alive.
struct Services {
  FileSystem* files = nullptr;
  Environment* environment = nullptr;
  KnownFolders* knownFolders = nullptr;
  DiskSpace* disks = nullptr;
  ProcessList* processes = nullptr;
  Shell* shell = nullptr;
  Locale* locale = nullptr;
  Clock* clock = nullptr;
  Dialogs* dialogs = nullptr;
  // HTTPS and the update signatures; made by the program beside the system
  // services, since their libraries are not part of every build.
  Network* network = nullptr;
  SignatureVerifier* verifier = nullptr;
  // The installer's own folder as a Windows path ending with a backslash.
  std::string executableDirectory;
  // The path an ODBC driver is given for a Windows path of a database file;
  // empty when the path has no place on this system.
  std::function<std::string(const std::string&)> databasePath;
  // The ODBC driver that opens .mdb files when config.ini names none.
  std::string defaultDatabaseDriver;
};

// The services of the system we run on, all but the dialogs, the network
// and the signature check.
class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Fills everything but 'dialogs', 'network' and 'verifier'.
  virtual Services Bind() = 0;
};

// The face of this build. 'executableDirectory' empty means the folder of the
// running executable; the current directory starts there.
std::unique_ptr<SystemServices> CreateSystemServices(const std::string& executableDirectory = {});

}  // namespace torv::platform
