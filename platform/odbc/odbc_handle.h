#pragma once

#include "platform/unique_resource.h"

namespace torv::platform::odbc {

// The kinds of ODBC handle, numbered as sql.h numbers them (SQL_HANDLE_ENV,
// SQL_HANDLE_DBC, SQL_HANDLE_STMT), which this header leaves out.
enum class HandleType : short { kEnvironment = 1, kConnection = 2, kStatement = 3 };

// SQLFreeHandle.
void FreeHandle(HandleType type, void* handle);

template <HandleType kType>
struct FreeHandleOf {
  void operator()(void* handle) const { FreeHandle(kType, handle); }
};

template <HandleType kType>
using Handle = UniqueResource<void*, FreeHandleOf<kType>>;

}  // namespace torv::platform::odbc
