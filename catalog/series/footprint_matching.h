#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/series/footprint_matching_automaton.h"
#include "catalog/series/footprint_matching_selectors.h"
#include "catalog/series/series_table.h"
#include "platform/errors.h"

namespace torv::catalog {

// A source row the series table cannot be evaluated on: a column an entry
// needs is missing, or a range test meets a text that is not a number. It
// ends the generation; the message is Russian.
class FootprintMatchError : public platform::UserError {
 public:
  using platform::UserError::UserError;
};

// Where the columns the table reads sit in one source table's rows; made
// once per table from its column names (compared without regard to case).
class SourceColumns {
 public:
  explicit SourceColumns(const std::vector<std::string>& names);

 private:
  friend class FootprintMatcher;
  std::optional<std::size_t> description_;
  std::optional<std::size_t> catalog_;
  std::optional<std::size_t> type_;
  std::optional<std::size_t> miscellaneous1_;
};

// The footprint values one source row gives. The views point into the
// matcher and into the row's texts, so use them before either changes.
// ASSEMBLYCODE is always the empty text and is not carried here.
struct FootprintRow {
  bool matched = false;          // some value entry's condition held
  std::string_view catalog;      // CATALOG without characters below 33 around it
  std::string_view blockName;    // BLKNAM
  std::string_view description;  // DESCRIPTION
  // A row is written only when it has a CATALOG.
  bool ShouldInsert() const { return !catalog.empty(); }
};

// A series table compiled for one generation: keys and texts converted to
// the rows' encoding once, every field's keys in one automaton. Evaluation
// reuses its buffers, so one matcher serves one thread.
class FootprintMatcher {
 public:
  // 'decimalSeparator' is the user's (UTF-8), as the platform's Locale gives it.
  FootprintMatcher(const SeriesTable& table, RowEncoding encoding, std::string_view decimalSeparator);

  // Runs every entry of both sections in order on one row; the last entry
  // that sets a value wins. 'values' are in the order of the table's columns.
  FootprintRow Evaluate(const SourceColumns& columns, const std::vector<std::string>& values);

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  static constexpr int kFieldCount = 3;

  struct Node {
    Condition::Kind kind = Condition::Kind::kAll;
    int field = 0;                   // kContains
    std::uint32_t key = kNone;       // kContains; kNone for an empty key
    std::uint32_t slot = kNone;      // selector tests
    std::uint32_t text = kNone;      // kCatalogEquals, kSelectorEquals: into texts_
    std::uint32_t firstOperand = 0;  // into operands_
    std::uint32_t operandCount = 0;
    double lower = 0;
    double upper = 0;
  };
  struct Entry {
    std::uint32_t condition = 0;
    bool isSelector = false;
    std::uint32_t slot = kNone;
    SelectorKind selectorKind = SelectorKind::kPairAfterFirstHyphen;
    int count = 0;
    bool setsCatalog = false;
    std::uint32_t description = kNone;  // into texts_
    std::uint32_t blockName = kNone;
  };
  struct Field {
    std::vector<std::string> keys;
    std::optional<KeyAutomaton> automaton;
    std::vector<std::uint64_t> found;
    bool scanned = false;
  };

  std::uint32_t Compile(const Condition& condition);
  std::optional<std::vector<std::uint32_t>> Guard(std::uint32_t node) const;
  void AddGuard(std::uint32_t entry);
  std::string Converted(const std::string& utf8) const;
  std::uint32_t AddText(const std::string& utf8);
  std::uint32_t SlotOf(const std::string& selector);
  // Runs one entry whose condition may hold; the last one to set a value wins.
  void Apply(const Entry& entry, const SourceColumns& columns, const std::vector<std::string>& values,
             FootprintRow& row);
  bool Holds(std::uint32_t node, const SourceColumns& columns, const std::vector<std::string>& values);
  bool Contains(int field, std::uint32_t key, const SourceColumns& columns,
                const std::vector<std::string>& values);
  double SelectorNumber(std::uint32_t slot) const;

  RowEncoding encoding_;
  std::string decimalSeparator_;
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> operands_;
  std::vector<Entry> entries_;
  std::vector<std::string> texts_;
  std::vector<std::string> slotNames_;
  Field fields_[kFieldCount];
  // Most conditions cannot hold unless one of a few DESCRIPTION keys occurs:
  // such an entry is evaluated only on rows where the automaton found one.
  // Its evaluation would have stopped early as false, so skipping it changes
  // neither results nor errors.
  std::vector<std::vector<std::uint32_t>> entriesByKey_;
  std::vector<std::uint64_t> unguarded_;
  std::vector<std::uint64_t> candidates_;

  // Per-row state: each selector's text and the kind that computed it,
  // which decides how a range test reads it.
  std::vector<std::string> selectors_;
  std::vector<SelectorKind> selectorKinds_;
};

}  // namespace torv::catalog
