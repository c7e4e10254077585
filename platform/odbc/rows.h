#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torv::platform::odbc {

// A whole result fetched at once: column names in result order and every
// row's values as UTF-8 text (nullopt for NULL).
class Rows {
 public:
  using Row = std::vector<std::optional<std::string>>;

  Rows() = default;
  Rows(std::vector<std::string> columns, std::vector<Row> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}

  const std::vector<std::string>& Columns() const { return columns_; }
  std::size_t Size() const { return rows_.size(); }
  const Row& At(std::size_t row) const { return rows_.at(row); }
  // The value of a column found by name, letter case ignored as Access does;
  // NULL reads as the empty text. Throws OdbcError for an unknown column.
  const std::string& Text(std::size_t row, std::string_view column) const;

 private:
  std::size_t ColumnIndex(std::string_view column) const;

  std::vector<std::string> columns_;
  std::vector<Row> rows_;
};

}  // namespace torv::platform::odbc
