#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/access_stand_in/database_for_driver.h"

namespace torv::wine_stage {

// Each table's rows, column by column, in the order the database keeps them.
using TableRows = std::map<std::string, std::vector<platform::odbc::Rows::Row>>;

inline TableRows ReadTables(const std::filesystem::path& file) {
  auto database =
      platform::access_stand_in::DatabaseForDriver(std::make_shared<platform::odbc::Environment>(), "SQLite3",
                                                   [](const std::string& path) { return path; });
  database->Open(file.string());
  TableRows tables;
  for (const std::string& table : database->Tables()) {
    const platform::odbc::Rows rows = database->Select("select * from [" + table + "]");
    for (std::size_t row = 0; row < rows.Size(); ++row) tables[table].push_back(rows.At(row));
    tables[table];  // an empty table counts too
  }
  database->Close();
  return tables;
}

}  // namespace torv::wine_stage
