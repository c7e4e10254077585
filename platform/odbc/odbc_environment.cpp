#include "platform/odbc/odbc_environment.h"

#include <algorithm>

#ifndef _WIN32
#include <langinfo.h>

#include <clocale>
#include <cstring>
#endif

#include "platform/odbc/odbc_api.h"
#include "platform/odbc/odbc_error.h"
#include "platform/utf16.h"

namespace torv::platform::odbc {
namespace {

#ifndef _WIN32
// unixODBC hands the wide texts to drivers without wide-char entry points
// (the Debian builds of the SQLite3 and mdbtools drivers) in the character
// set of LC_CTYPE, and cuts Cyrillic letters to one byte under the "C"
// locale. So the process needs a UTF-8 LC_CTYPE: the user's one, which a
// window has already set, or C.UTF-8.
void UseUtf8CharacterType() {
  const auto isUtf8 = [] { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; };
  if (isUtf8()) return;
  if (std::setlocale(LC_CTYPE, "") != nullptr && isUtf8()) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}
#endif

}  // namespace

Environment::Environment() {
#ifndef _WIN32
  UseUtf8CharacterType();
#endif
  SQLHANDLE env = SQL_NULL_HANDLE;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    throw OdbcError("Не удалось подготовить ODBC: диспетчер драйверов недоступен.");
  }
  handle_ = odbc::Handle<HandleType::kEnvironment>(env);
  Check(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
        SQL_HANDLE_ENV, env);
}

std::vector<std::string> Environment::InstalledDrivers() const {
  std::vector<std::string> drivers;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    std::u16string name(512, u'\0');
    std::u16string attributes(2048, u'\0');
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    const SQLRETURN rc = SQLDriversW(
        Handle(), direction, WidePointer(name), static_cast<SQLSMALLINT>(name.size()), &nameLength,
        WidePointer(attributes), static_cast<SQLSMALLINT>(attributes.size()), &attributesLength);
    if (rc == SQL_NO_DATA) break;
    Check(rc, SQL_HANDLE_ENV, Handle());
    name.resize(std::min<std::size_t>(static_cast<std::size_t>(nameLength), name.size() - 1));
    drivers.push_back(Utf16ToUtf8(name));
    direction = SQL_FETCH_NEXT;
  }
  return drivers;
}

}  // namespace torv::platform::odbc
