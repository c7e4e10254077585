#pragma once

#include <string>
#include <vector>

#include "platform/odbc/odbc_handle.h"

namespace torv::platform::odbc {

// The ODBC environment (ODBC 3 behaviour). Connections keep it alive.
class Environment {
 public:
  Environment();

  void* Handle() const { return handle_.Get(); }
  // Names of the installed ODBC drivers, as the driver manager lists them.
  std::vector<std::string> InstalledDrivers() const;

 private:
  odbc::Handle<HandleType::kEnvironment> handle_;
};

}  // namespace torv::platform::odbc
