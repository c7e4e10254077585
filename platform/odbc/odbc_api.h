#pragma once

// The ODBC headers as this layer includes them: Windows' sql.h needs
// <windows.h> first. Included only by the layer's .cpp files.
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>

namespace torv::platform::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "wide ODBC text is UTF-16");

inline SQLWCHAR* WidePointer(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

inline bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The diagnostic records of a handle, in UTF-8, one per line.
std::string DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle);
// Throws OdbcError with the handle's diagnostics unless 'rc' succeeded.
void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

}  // namespace torv::platform::odbc
