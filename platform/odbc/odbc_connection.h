#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/odbc/odbc_environment.h"

namespace torv::platform::odbc {

// One ODBC connection in manual-commit mode. Closed until Open succeeds.
class Connection {
 public:
  explicit Connection(std::shared_ptr<Environment> environment);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Closes first; connects without a prompt. On failure the connection stays
  // closed and OdbcError carries the driver's text.
  void Open(const std::string& connectionString);
  // Nothing happens when closed. Uncommitted work is rolled back.
  void Close();
  bool IsOpen() const { return open_; }
  void Commit();
  // User tables in the driver's order, without Access' MSys* system tables
  // (some drivers report them as user tables).
  std::vector<std::string> Tables();

  void* Handle() const { return handle_.Get(); }

 private:
  std::shared_ptr<Environment> environment_;
  odbc::Handle<HandleType::kConnection> handle_;
  bool open_ = false;
};

}  // namespace torv::platform::odbc
