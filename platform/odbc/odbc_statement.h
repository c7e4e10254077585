#pragma once

#include <cstdint>
#include <string>

#include "platform/odbc/named_parameters.h"
#include "platform/odbc/odbc_handle.h"
#include "platform/odbc/rows.h"

namespace torv::platform::odbc {

class Connection;

// One statement handle on an open connection. No statement attributes are
// set (a static cursor, for one, breaks the mdbtools driver).
class Statement {
 public:
  explicit Statement(Connection& connection);

  // Binds every ":name" of the text to its value as wide text and executes.
  // A name without a value throws before anything runs. Returns the rows the
  // statement changed, -1 when the driver does not say.
  std::int64_t Execute(const std::string& statement, const Parameters& parameters);
  // Every row of the current result; empty when the statement gave none.
  Rows FetchAll();

  void* Handle() const { return handle_.Get(); }

 private:
  odbc::Handle<HandleType::kStatement> handle_;
};

}  // namespace torv::platform::odbc
