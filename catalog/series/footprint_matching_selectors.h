#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalog/series/series_table.h"

namespace torv::catalog {

// How source row texts are encoded. Windows-1251 is what the generation
// reads; on UTF-8 text the selectors count characters, not bytes.
enum class RowEncoding { kWindows1251, kUtf8 };

// The selector of 'kind' computed from a row's DESCRIPTION; 'count' is the n
// of kCharsAfterSecondHyphen. A position past the end gives an empty text.
std::string ComputeSelector(SelectorKind kind, int count, std::string_view description, RowEncoding encoding);

// A selector text read as the system reads numbers: an optional sign and
// digits, leading spaces allowed. nullopt when it is not an integer.
std::optional<long long> ReadInteger(std::string_view text);
// Digits with at most one 'separator' (the user's decimal separator, in the
// text's encoding) and an optional exponent; spaces around are allowed.
// nullopt when it is not a decimal number.
std::optional<double> ReadDecimal(std::string_view text, std::string_view separator);

}  // namespace torv::catalog
