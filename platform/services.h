#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/database_factory.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/system_services.h"

namespace torv::platform {

class Network;
class SignatureVerifier;

// What the program brings beside the system: its dialogs, HTTPS and the
// update signatures (their libraries are not part of every build).
struct ProgramServices {
  Dialogs& dialogs;
  Network& network;
  SignatureVerifier& verifier;
};

// The outside world as the product sees it, complete once bound. Not owned:
// whoever builds it keeps the services alive.
struct Services {
  FileSystem& files;
  Environment& environment;
  KnownFolders& knownFolders;
  DiskSpace& disks;
  ProcessList& processes;
  Shell& shell;
  Locale& locale;
  Clock& clock;
  Dialogs& dialogs;
  Network& network;
  SignatureVerifier& verifier;
  // The installer's own folder as a Windows path ending with a backslash.
  std::string executableDirectory;
  // The path an ODBC driver is given for a Windows path of a database file;
  // empty when the path has no place on this system.
  std::function<std::string(const std::string&)> databasePath;
  // The databases of the ODBC drivers, reaching their files by databasePath.
  DatabaseFactory databases;
  // The ODBC driver that opens .mdb files when config.ini names none.
  std::string defaultDatabaseDriver;
  // What names the installer's instance lock (AcquireInstanceLock): its
  // folder whatever the letter case; on a simulated machine the folder's
  // host path, since the machines of one host share their Windows paths.
  std::string instanceKey;

  // The same services showing their messages through other dialogs.
  Services WithDialogs(Dialogs& other) const {
    return {files,        environment, knownFolders,
            disks,        processes,   shell,
            locale,       clock,       other,
            network,      verifier,    executableDirectory,
            databasePath, databases,   defaultDatabaseDriver,
            instanceKey};
  }
};

// How the host's own paths (those of a file dialog) relate to the product's
// Windows paths on this system. An unmappable path converts to an empty text.
struct HostPathConversions {
  std::function<std::string(const std::string&)> fromWindows;
  std::function<std::string(const std::string&)> toWindows;
};

// The services of the system we run on.
class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Known before binding: the program's dialogs, which Bind takes, need them.
  virtual HostPathConversions HostPaths() const = 0;
  virtual Services Bind(const ProgramServices& program) = 0;
};

// The face of this build. 'executableDirectory' empty means the folder of the
// running executable; the current directory starts there.
std::unique_ptr<SystemServices> CreateSystemServices(const std::string& executableDirectory = {});

}  // namespace torv::platform
