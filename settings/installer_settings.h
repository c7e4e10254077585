#pragma once

#include <string>

#include "settings/ini_file.h"

namespace torv::settings {

// Settings of config.ini that an administrator may change; each has a
// built-in default used when its key is missing or empty (docs/settings.md).
inline constexpr char kDownloadSection[] = "Download";
// Host name of the maker's download server; "host:port" for HTTPS on
// another port.
inline constexpr char kServerKey[] = "Server";
inline constexpr char kDefaultServer[] = "torv-autocad.ru";
// Extra CA bundle (PEM file) for HTTPS; empty: the system's store.
inline constexpr char kCaBundleKey[] = "CaBundle";

inline constexpr char kUpdateSection[] = "Update";
// File of an additional public key trusted to sign update manifests, besides
// the one built into the program; empty: none.
inline constexpr char kPublicKeyKey[] = "PublicKey";

inline constexpr char kDatabaseSection[] = "Database";
// ODBC driver that opens the .mdb files; empty: the system's own, the
// Access driver on Windows (Services::defaultDatabaseDriver).
inline constexpr char kDriverKey[] = "Driver";

struct InstallerSettings {
  std::string server = kDefaultServer;
  std::string caBundle;
  std::string publicKey;
  std::string driver;
};

// The settings of 'config', with the defaults for what it does not set.
InstallerSettings ReadInstallerSettings(const IniFile& config);

}  // namespace torv::settings
