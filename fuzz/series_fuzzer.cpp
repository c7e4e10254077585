// The series table and the footprint matcher: a series table, then "====",
// then source rows, one a line, DESCRIPTION, CATALOG, TYPE and
// MISCELLANEOUS1 separated by tabs. A table the loader refuses is replaced by
// the shipped one, so the rows always meet a matcher.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/series/footprint_matching.h"
#include "catalog/series/series_table_loader.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace torv;

const catalog::SeriesTable& ShippedTable() {
  static const catalog::SeriesTable table = [] {
    std::ifstream in(TORV_SOURCE_DIR "/data/series-table.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return catalog::ParseSeriesTable(text, "series-table.json");
  }();
  return table;
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  fields.resize(4);
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::Parts(fuzz::Bytes(data, size), 2);
  std::optional<catalog::SeriesTable> parsed;
  try {
    parsed = catalog::ParseSeriesTable(parts[0], "series.json");
  } catch (const catalog::SeriesTableError&) {
  }
  const catalog::SeriesTable& table = parsed ? *parsed : ShippedTable();
  // The first byte of the rows picks how they are encoded.
  const auto encoding = !parts[1].empty() && (parts[1][0] & 1) ? catalog::RowEncoding::kWindows1251
                                                               : catalog::RowEncoding::kUtf8;
  try {
    catalog::FootprintMatcher matcher(table, encoding, ",");
    const catalog::SourceColumns columns({"DESCRIPTION", "CATALOG", "TYPE", "MISCELLANEOUS1"});
    std::string_view rows = parts[1];
    while (!rows.empty()) {
      const std::size_t end = rows.find('\n');
      matcher.Evaluate(columns, Fields(rows.substr(0, end)));
      rows.remove_prefix(end == std::string_view::npos ? rows.size() : end + 1);
    }
  } catch (const catalog::FootprintMatchError&) {
  }
  return 0;
}
