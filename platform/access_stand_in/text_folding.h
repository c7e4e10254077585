#pragma once

namespace torv::platform::access_stand_in {

// The collation of the stand-in's SQLite extension (sqlite_text_folding.cpp):
// texts equal when they are equal with Latin and Cyrillic letter case
// folded as the installer folds it, as Access compares them.
inline constexpr const char* kTextFoldingCollation = "TORV_NOCASE";

}  // namespace torv::platform::access_stand_in
