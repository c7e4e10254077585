/*
 * Runs 5000 generated rows through FootprintMatcher and through PlainEvaluation, a direct walk of
 * the same table, and requires equal answers. Collect gathers the keys and catalogs that the
 * table's conditions mention, and the rows are built from them so that many entries hold. Both
 * answers become one string, catalog|description|block, or start with "error: " when a row cannot
 * be evaluated. Counts at the end guard against rows that reach too little of the table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/series/footprint_matching.h"
#include "catalog/series/series_table_loader.h"
#include "platform/text_encoding.h"

namespace torv::catalog {
namespace {

using platform::Utf8ToWindows1251;

// The rules read plainly: every entry in order, every key test a find on the
// text, no automaton and no skipping. The matcher must agree with it.
class PlainEvaluation {
 public:
  // Keeps a reference, so the row must outlive the object. Its fields are read by position:
  // catalog, description, type, miscellaneous1.
  explicit PlainEvaluation(const std::vector<std::string>& row) : row_(row) {}

  // "error: <message>" when the row cannot be evaluated.
  std::string Run(const SeriesTable& table) {
    std::string catalog, description, block;
    try {
      for (const SeriesSection& section : table.sections) {
        for (const SeriesEntry& entry : section.entries) {
          // Order matters: a selector entry feeds the conditions after it, and a later value
          // replaces an earlier one.
          if (!Holds(entry.condition)) continue;
          if (entry.isSelector) {
            // The kind is kept with the text, because a range test needs it to choose between
            // integer and decimal reading.
            selectors_[entry.selector] = {
                ComputeSelector(entry.selectorKind, entry.count, row_[1], RowEncoding::kWindows1251),
                entry.selectorKind};
            continue;
          }
          if (entry.setsCatalog) {
            // Blanks are cut at both ends: for " AB " first is 1 and the last non-blank is 2, so 2
            // + 1 - 1 = 2 characters remain. An all-blank field gives an empty catalog.
            const std::size_t first = row_[0].find_first_not_of(" \t\r\n");
            catalog = first == std::string::npos
                          ? ""
                          : row_[0].substr(first, row_[0].find_last_not_of(" \t\r\n") + 1 - first);
          }
          if (entry.description) description = Utf8ToWindows1251(*entry.description);
          if (entry.blockName) block = Utf8ToWindows1251(*entry.blockName);
        }
      }
    } catch (const FootprintMatchError& error) {
      return std::string("error: ") + error.what();
    }
    return catalog + "|" + description + "|" + block;
  }

 private:
  bool Holds(const Condition& c) {
    using K = Condition::Kind;
    switch (c.kind) {
      case K::kAll:
        // Stops at the first false operand, so a range test behind it is not reached and cannot
        // throw.
        for (const Condition& o : c.operands)
          if (!Holds(o)) return false;
        return true;
      case K::kAny:
        for (const Condition& o : c.operands)
          if (Holds(o)) return true;
        return false;
      case K::kNot:
        return !Holds(c.operands[0]);
      case K::kContains: {
        const std::string& text = row_[c.field == SourceField::kDescription ? 1
                                       : c.field == SourceField::kType      ? 2
                                                                            : 3];
        // find would report an empty key at position 0, so it is excluded first.
        return !c.text.empty() && text.find(Utf8ToWindows1251(c.text)) != std::string::npos;
      }
      case K::kCatalogEquals:
        return row_[0] == Utf8ToWindows1251(c.text);
      case K::kSelectorEquals:
        // operator[] gives an unset selector an empty text, so a comparison with "" holds. In the
        // range test below the same empty text is no number, and the row fails.
        return selectors_[c.selector].first == Utf8ToWindows1251(c.text);
      case K::kSelectorRange: {
        const auto& [text, kind] = selectors_[c.selector];
        const std::optional<double> number = kind == SelectorKind::kNumberBeforeSlash
                                                 ? std::optional<double>(ReadInteger(text))
                                                 : ReadDecimal(text, ",");
        if (!number) throw FootprintMatchError("Текст не является числом: " + text);
        return *number >= c.lower && *number <= c.upper;
      }
    }
    return false;
  }

  const std::vector<std::string>& row_;
  std::map<std::string, std::pair<std::string, SelectorKind>> selectors_;
};

void Collect(const Condition& c, std::vector<std::string>& keys, std::vector<std::string>& catalogs) {
  if (c.kind == Condition::Kind::kContains && c.field == SourceField::kDescription) keys.push_back(c.text);
  if (c.kind == Condition::Kind::kCatalogEquals) catalogs.push_back(c.text);
  for (const Condition& o : c.operands) Collect(o, keys, catalogs);
}

TEST(FootprintMatchingSampleTest, ShippedTableAgreesWithAPlainReadingOfTheRules) {
  std::ifstream in(TORV_SOURCE_DIR "/data/series-table.json", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const SeriesTable table = ParseSeriesTable(bytes.str(), "series-table.json");
  // Starts with one entry, so pick never divides by zero when the table compares no catalog.
  std::vector<std::string> keys, catalogs{"TORV-1"};
  for (const SeriesSection& section : table.sections)
    for (const SeriesEntry& entry : section.entries) Collect(entry.condition, keys, catalogs);

  std::mt19937 random(2018);
  auto pick = [&random](const std::vector<std::string>& list) { return list[random() % list.size()]; };
  auto digits = [&random] { return std::to_string(random() % 300); };
  const std::vector<std::string> tails = {"", " с ручкой", "-", "/5", ",5", "-УХЛ3"};
  const std::vector<std::string> types = {"1P", "3P", "4P", "3P+N", ""};
  const std::vector<std::string> misc = {"УХЛ3", "IP65", "с ручкой", "T3", ""};

  // One matcher serves all rows, so selector text left over from the previous row would show up as
  // a difference.
  FootprintMatcher matcher(table, RowEncoding::kWindows1251, ",");
  const SourceColumns columns({"CATALOG", "DESCRIPTION", "TYPE", "MISCELLANEOUS1"});
  int matched = 0, failed = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string description = pick(keys);
    for (int part = random() % 6; part > 0; --part)
      description += (random() % 3 ? "-" : " ") + (random() % 2 ? digits() : pick(keys)) + pick(tails);
    // About one catalog in four gets a trailing space, which defeats an equality test yet is
    // trimmed from the result.
    const std::vector<std::string> row = {Utf8ToWindows1251(pick(catalogs) + (random() % 4 ? "" : " ")),
                                          Utf8ToWindows1251(description), pick(types),
                                          Utf8ToWindows1251(pick(misc))};
    const std::string expected = PlainEvaluation(row).Run(table);
    std::string actual;
    try {
      const FootprintRow result = matcher.Evaluate(columns, row);
      actual = std::string(result.catalog) + "|" + std::string(result.description) + "|" +
               std::string(result.blockName);
    } catch (const FootprintMatchError&) {
      // The message is dropped because the two sides word their errors differently.
      actual = "error: ";
    }
    if (expected.starts_with("error: ")) {
      ++failed;
      ASSERT_EQ(actual, "error: ") << description;
    } else {
      // "||" means that all three values are empty; such rows do not count.
      matched += expected != "||";
      ASSERT_EQ(actual, expected) << description;
    }
  }
  // The rows reach the table's entries and its range tests.
  EXPECT_GT(matched, 2500);
  EXPECT_GT(failed, 10);
}

}  // namespace
}  // namespace torv::catalog
