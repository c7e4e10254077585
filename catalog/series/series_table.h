#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace torv::catalog {

// The footprint series table as the maker ships it (data\series-table.json,
// described in docs/series-table.md): an ordered list of entries in two
// sections. Texts are UTF-8 here; the matcher converts them once.

enum class SourceField { kDescription, kType, kMiscellaneous1 };

enum class SelectorKind {
  kPairAfterFirstHyphen,
  kCharsAfterSecondHyphen,
  kThirteenthChar,
  kFifthHyphenField,
  kNumberBeforeSlash,
};

// A node of a condition tree. Operators hold their operands in 'operands';
// tests hold their data in the fields that belong to their kind.
struct Condition {
  enum class Kind {
    kAll,             // and
    kAny,             // or
    kNot,             // one operand
    kContains,        // field, text (the key)
    kCatalogEquals,   // text
    kSelectorEquals,  // selector, text
    kSelectorRange,   // selector, lower, upper (both included)
  };
  Kind kind = Kind::kAll;
  std::vector<Condition> operands;
  SourceField field = SourceField::kDescription;
  std::string selector;
  std::string text;
  double lower = 0;
  double upper = 0;
};

struct SeriesEntry {
  Condition condition;
  // A selector entry computes 'selector' from DESCRIPTION; a value entry
  // sets the footprint columns it names.
  bool isSelector = false;
  std::string selector;
  SelectorKind selectorKind = SelectorKind::kPairAfterFirstHyphen;
  int count = 0;  // n of kCharsAfterSecondHyphen
  bool setsCatalog = false;
  std::optional<std::string> description;
  std::optional<std::string> blockName;
};

struct SeriesSection {
  std::string name;
  std::vector<SeriesEntry> entries;
};

// Evaluated in this order: "main", then "update_oct_2018".
struct SeriesTable {
  std::vector<SeriesSection> sections;
};

// A series table that cannot be used. The message is Russian and names the
// file, the section and the entry.
class SeriesTableError : public platform::UserError {
 public:
  using platform::UserError::UserError;
};

}  // namespace torv::catalog
