/*
 * Parses data/series-table.json once for the whole suite and pins its make-up: how many entries it
 * has, what they set, which conditions they use and how its selectors are computed. The tests
 * share one table through a static pointer and only read it. ValueEntries flattens it into
 * (section, entry) pairs without the selector entries, and the tests tally those pairs into
 * counters or maps that are compared whole. Recursive helpers walk the condition trees to classify
 * them or to match one against another. The tallies are exact, so adding or removing an entry in
 * the data file means changing the numbers here as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "catalog/series/series_table_loader.h"

namespace torv::catalog {
namespace {

// The shipped sample must have the shape of the maker's table, so that the
// format is shown to carry it and benchmarks see its load.
class SampleSeriesTableTest : public testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the table is parsed a single time. Binary
  // mode hands the parser the bytes of the file without line-end translation.
  static void SetUpTestSuite() {
    std::ifstream in(TORV_SOURCE_DIR "/data/series-table.json", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    table_ = new SeriesTable(ParseSeriesTable(bytes.str(), "series-table.json"));
  }
  static void TearDownTestSuite() { delete table_; }

  // (section index, entry) for every value entry in order.
  static std::vector<std::pair<int, const SeriesEntry*>> ValueEntries() {
    // The pointers lead into table_, so they hold until TearDownTestSuite deletes it, provided no
    // test changes the entry lists. Sections 0 and 1 are indexed without a check, so the table
    // must have both.
    std::vector<std::pair<int, const SeriesEntry*>> entries;
    for (int s = 0; s < 2; ++s)
      for (const SeriesEntry& entry : table_->sections[s].entries)
        if (!entry.isSelector) entries.emplace_back(s, &entry);
    return entries;
  }

  static SeriesTable* table_;
};

SeriesTable* SampleSeriesTableTest::table_ = nullptr;

// Tests c itself, then its operands depth first, and stops at the first hit. It descends through
// every kind of node, so a test under a "not" counts as present too. As test is a plain function
// pointer, a lambda passed here cannot capture anything.
bool Any(const Condition& c, bool (*test)(const Condition&)) {
  if (test(c)) return true;
  for (const Condition& operand : c.operands)
    if (Any(operand, test)) return true;
  return false;
}

bool IsContains(const Condition& c, SourceField field) {
  return c.kind == Condition::Kind::kContains && c.field == field;
}

// Names the shape of a condition by the first rule that fits, so the order matters: rules about
// the whole condition come first, then searches of the tree for a telling leaf. An "all" of a
// description key, a type test and a selector range is "type", because that search precedes the
// one for ranges. An "any" of eight description keys fits no rule and is "other".
std::string ConditionKind(const Condition& c) {
  using K = Condition::Kind;
  // Also true for an empty operand list, as a leaf has, which is why the callers check the kind
  // first.
  auto allOperands = [&c](auto test) {
    for (const Condition& operand : c.operands)
      if (!test(operand)) return false;
    return true;
  };
  auto descriptionKey = [](const Condition& o) { return IsContains(o, SourceField::kDescription); };
  auto catalogValue = [](const Condition& o) { return o.kind == K::kCatalogEquals; };
  if (descriptionKey(c)) return "one key";
  if (c.kind == K::kAny && c.operands.size() >= 2 && c.operands.size() <= 7 && allOperands(descriptionKey))
    return "any of keys";
  // There is no lower bound here: an "any" around one catalog value counts like the bare value. An
  // "any" of five falls through to "other".
  if (catalogValue(c) || (c.kind == K::kAny && c.operands.size() <= 4 && allOperands(catalogValue)))
    return "catalog";
  if (Any(c, [](const Condition& o) { return IsContains(o, SourceField::kType); })) return "type";
  if (Any(c, [](const Condition& o) { return IsContains(o, SourceField::kMiscellaneous1); }))
    return "miscellaneous1";
  if (Any(c, [](const Condition& o) { return o.kind == K::kSelectorRange; })) return "range";
  if (Any(c, [](const Condition& o) { return o.kind == K::kSelectorEquals; })) return "equality";
  return "other";
}

// Compares two trees node by node. Operand order counts: any[a, b] is not the same as any[b, a].
// The list sizes are compared before the loop, which is what lets it index both lists with i.
bool Same(const Condition& a, const Condition& b) {
  if (a.kind != b.kind || a.field != b.field || a.text != b.text || a.selector != b.selector ||
      a.lower != b.lower || a.upper != b.upper || a.operands.size() != b.operands.size())
    return false;
  for (std::size_t i = 0; i < a.operands.size(); ++i)
    if (!Same(a.operands[i], b.operands[i])) return false;
  return true;
}

// Sorts the value entries by which of catalog, description and block they set. The groups and the
// sections must both cover all 405 entries: 395 + 2 + 8 = 102 + 303.
TEST_F(SampleSeriesTableTest, SectionsAndValueGroups) {
  ASSERT_EQ(table_->sections.size(), 2u);
  std::map<int, int> perSection;
  int full = 0, fullEmpty = 0, withoutBlock = 0, blockOnly = 0;
  for (const auto& [section, entry] : ValueEntries()) {
    ++perSection[section];
    if (entry->setsCatalog && entry->description && entry->blockName) {
      ++full;
      // Adds 1 when both texts are present but empty, which is not the same as absent. Such
      // entries are counted in full as well, so this is a subset and not a fourth group.
      fullEmpty += entry->description->empty() && entry->blockName->empty();
    } else if (entry->setsCatalog && entry->description && !entry->blockName) {
      ++withoutBlock;
    } else if (!entry->setsCatalog && !entry->description && entry->blockName) {
      ++blockOnly;
    } else {
      ADD_FAILURE() << "an entry outside the three groups";
    }
  }
  EXPECT_EQ(perSection, (std::map<int, int>{{0, 102}, {1, 303}}));
  EXPECT_EQ(full, 395);
  EXPECT_EQ(fullEmpty, 2);
  EXPECT_EQ(withoutBlock, 2);
  EXPECT_EQ(blockOnly, 8);
}

// Texts are keyed exactly as written, so wordings that differ only in word order get rows of their
// own. The counts add up to 395: the 397 entries with a description less the two whose text is
// empty.
TEST_F(SampleSeriesTableTest, DescriptionTexts) {
  std::map<std::string, int> counts;
  for (const auto& [section, entry] : ValueEntries())
    if (entry->description && !entry->description->empty()) ++counts[*entry->description];
  const std::map<std::string, int> expected = {
      {"Разъединитель", 77},
      {"Контактор", 51},
      {"Блочный автоматический выключатель", 37},
      {"Выключатель-разъединитель", 36},
      {"Предохранитель", 28},
      {"Клемма", 27},
      {"Выключатель нагрузки", 17},
      {"Вставка плавкая", 16},
      {"Модульный автоматический выключатель", 13},
      {"Разъединитель высоковольтный", 10},
      {"Предохранитель-выключатель-разъединитель", 9},
      {"Воздушный автоматический выключатель", 8},
      {"Переключатель кулачковый", 8},
      {"Измерительный трансформатор тока", 8},
      {"Выключатель путевой", 6},
      {"Блок контактов вспомогательный", 5},
      {"Реле перегрузки тепловое", 5},
      {"Автоматический выключатель дифференциального тока", 5},
      {"Блок автоматического ввода резерва", 5},
      {"Автоматический выключатель защиты двигателя", 4},
      {"Устройство защиты от импульсных перенапряжений", 4},
      {"Кнопка модульная", 4},
      {"Модульный контактор", 3},
      {"Контактор реверсивный", 2},
      {"Устройство защитного отключения", 2},
      {"Блок вспомогательных контактов", 1},
      {"Световой индикатор фаз", 1},
      {"Лампа сигнальная", 1},
      {"Переключатель", 1},
      {"Пускатель", 1},
  };
  EXPECT_EQ(counts, expected);
}

TEST_F(SampleSeriesTableTest, BlockPathsByCategoryAndSection) {
  // category -> (first section, second section)
  std::map<std::string, std::pair<int, int>> counts;
  std::set<std::string> paths;
  for (const auto& [section, entry] : ValueEntries()) {
    std::string category = "no block path";
    if (entry->blockName && entry->blockName->empty()) category = "empty block path";
    if (entry->blockName && !entry->blockName->empty()) {
      const std::string& path = *entry->blockName;
      ASSERT_TRUE(path.starts_with("ТОРВ/")) << path;
      // Offsets are in bytes, and in UTF-8 the Cyrillic prefix takes 9 of them, hence size() and
      // not a letter count. Searching from behind the prefix finds the second slash:
      // "ТОРВ/CB-CIRCUIT BREAKERS/ВА88_35" gives the category "CB-CIRCUIT BREAKERS".
      const std::size_t slash = path.find('/', std::string("ТОРВ/").size());
      ASSERT_NE(slash, std::string::npos) << path;
      // The last part must be a bare name: no deeper folder, no backslash and no file extension.
      ASSERT_EQ(path.find_first_of("/\\.", slash + 1), std::string::npos) << path;
      category = path.substr(std::string("ТОРВ/").size(), slash - std::string("ТОРВ/").size());
      paths.insert(path);
    }
    (section == 0 ? counts[category].first : counts[category].second)++;
  }
  const std::map<std::string, std::pair<int, int>> expected = {
      {"DS-DISCONNECT SWITCHES", {8, 142}},
      {"CB-CIRCUIT BREAKERS", {44, 31}},
      {"MS-MOTOR STARTERS", {36, 27}},
      {"FU-FUSES", {0, 44}},
      {"TRMS-TERMINAL BLOCKS", {0, 26}},
      {"SS-SELECTOR SWITCHES", {0, 8}},
      {"PNEU-GAU", {0, 8}},
      {"CR-CONTROL RELAYS", {0, 6}},
      {"LS-LIMIT SWITCHES", {0, 6}},
      {"OL-OVERLOAD RELAYS", {1, 4}},
      {"SU-SUPPRESSORS", {4, 0}},
      {"PB-PUSHBUTTONS", {3, 0}},
      {"LT-PILOT LIGHTS", {2, 0}},
      {"AN-ANNUNCIATION", {1, 0}},
      {"empty block path", {1, 1}},
      {"no block path", {2, 0}},
  };
  EXPECT_EQ(counts, expected);
  // 401 entries have a non-empty path (405 less two empty and two absent), so 394 distinct paths
  // mean that some are used more than once.
  EXPECT_EQ(paths.size(), 394u);
}

TEST_F(SampleSeriesTableTest, ConditionKinds) {
  std::map<std::string, int> counts;
  for (const auto& [section, entry] : ValueEntries()) ++counts[ConditionKind(entry->condition)];
  EXPECT_EQ(counts, (std::map<std::string, int>{{"one key", 175},
                                                {"any of keys", 55},
                                                {"other", 102},
                                                {"catalog", 26},
                                                {"type", 5},
                                                {"miscellaneous1", 8},
                                                {"equality", 30},
                                                {"range", 4}}));
}

// An entry that sets only a block must narrow an entry before it: its condition is an "all" in
// which one operand equals the whole condition of an earlier entry that sets both catalog and
// description.
TEST_F(SampleSeriesTableTest, BlockOnlyEntriesRefineAnEarlierEntry) {
  // Filled in table order across both sections, so an entry of the second section may refine one
  // of the first.
  std::vector<const Condition*> earlier;
  for (const auto& [section, entry] : ValueEntries()) {
    if (!entry->setsCatalog) {
      bool refines = false;
      for (const Condition* base : earlier)
        for (const Condition& operand : entry->condition.operands)
          refines = refines || (entry->condition.kind == Condition::Kind::kAll && Same(operand, *base));
      EXPECT_TRUE(refines) << *entry->blockName;
    } else if (entry->description) {
      earlier.push_back(&entry->condition);
    }
  }
}

// The sets drop repeats, so this pins the ways in which each name is computed, not how many
// entries compute it. Kinds that take no n appear with a count of 0.
TEST_F(SampleSeriesTableTest, SelectorNamesAndKinds) {
  using K = SelectorKind;
  // section -> name -> (kind, n) used
  std::map<int, std::map<std::string, std::set<std::pair<K, int>>>> selectors;
  for (int s = 0; s < 2; ++s)
    for (const SeriesEntry& entry : table_->sections[s].entries)
      if (entry.isSelector) selectors[s][entry.selector].insert({entry.selectorKind, entry.count});
  EXPECT_EQ(selectors[0], (std::map<std::string, std::set<std::pair<K, int>>>{
                              {"ba_pair", {{K::kPairAfterFirstHyphen, 0}}},
                              {"ba_pole", {{K::kCharsAfterSecondHyphen, 1}}}}));
  // One name may be computed in several ways: sw_code takes one or two characters, and rating
  // comes from either of two kinds.
  EXPECT_EQ(selectors[1], (std::map<std::string, std::set<std::pair<K, int>>>{
                              {"sw_code", {{K::kCharsAfterSecondHyphen, 1}, {K::kCharsAfterSecondHyphen, 2}}},
                              {"fuse_char", {{K::kThirteenthChar, 0}}},
                              {"rating", {{K::kFifthHyphenField, 0}, {K::kNumberBeforeSlash, 0}}}}));
}

}  // namespace
}  // namespace torv::catalog
