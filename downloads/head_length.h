#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace torv::downloads {

// A "content-length" line whose digits do not fit a 32-bit signed integer.
class LengthOverflow : public platform::UserError {
 public:
  using platform::UserError::UserError;
};

// The length a HEAD response reports, from its head lines (each with its
// line end, the empty last line included): every digit of the first line whose
// lower-case form holds "content-length", read as one number, plus the size
// of the whole head with every line counted with a CR LF. -1 when no line holds "content-length" or that line
// has no digit: the length is then unknown, as after a failed request. A sum past 2^31 - 1 stays at 2^31 - 1.
// Throws LengthOverflow when the digits alone do not fit.
std::int32_t LengthFromHead(const std::vector<std::string>& headLines);

// Number of 10 MiB pieces for a reported length: the length in KiB, rounded
// half to even, divided by the 10240 KiB of a piece, plus one.
std::int32_t PieceCount(std::int32_t reportedLength);

}  // namespace torv::downloads
