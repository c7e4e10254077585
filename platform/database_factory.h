#pragma once

#include <functional>
#include <memory>
#include <string>

namespace torv::platform {

namespace odbc {
class Database;
class Environment;
}  // namespace odbc

// Makes the database through which an ODBC driver, named as config.ini names
// it, opens the product's files, on the given environment. Which database
// serves a driver is the face's knowledge (platform::Services::databases).
using DatabaseFactory = std::function<std::unique_ptr<odbc::Database>(std::shared_ptr<odbc::Environment>,
                                                                      const std::string& driver)>;

}  // namespace torv::platform
