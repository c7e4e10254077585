// A SQLite extension that the SQLite3 ODBC driver loads (its LoadExt
// setting) for the Access stand-in: the collation TORV_NOCASE.
#include <sqlite3ext.h>

#include <string_view>

#include "platform/access_stand_in/text_folding.h"
#include "platform/case_folding.h"

SQLITE_EXTENSION_INIT1

namespace {

int CompareFolded(void*, int leftLength, const void* left, int rightLength, const void* right) {
  const std::string a = torv::platform::FoldCase(
      std::string_view(static_cast<const char*>(left), static_cast<std::size_t>(leftLength)));
  const std::string b = torv::platform::FoldCase(
      std::string_view(static_cast<const char*>(right), static_cast<std::size_t>(rightLength)));
  return a.compare(b);
}

}  // namespace

extern "C" int sqlite3_extension_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  return sqlite3_create_collation(db, torv::platform::access_stand_in::kTextFoldingCollation, SQLITE_UTF8,
                                  nullptr, CompareFolded);
}
