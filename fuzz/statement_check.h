// The sampler's statement writer under the fuzzer. An input that starts with a NUL, which the
// calculator would read as the empty text, describes a sheet and an x instead:
//
//   NUL, graph byte (graph = byte % 5 + 1), eight bytes of x's bits (little-endian, missing
//   ones 0), then one record per fdata row 1, 2, ... 11, each ended by a newline.
//
// A row's line field takes the 120 input bytes from its record's start ("/" past the input's
// end) and a NUL right after the record when the record is shorter than the field, so a line
// may be any length up to the field's 119 characters or fill the field without a terminator,
// may hold NULs and "/"s anywhere, and carries the bytes of the records after it past its end.
// Rows without a record keep their default line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/calculator.h"

namespace curvix {

// Sets up the sheet the checks write from and the sampler, which evaluates on `calc`; call once
// before the first check.
void initStatementCheck(Calculator& calc);

// Checks the writer on the input (its leading NUL included): the text it writes into a buffer
// of exactly the statement capacity must equal the plain reference byte for byte, and the
// sampler's value must be the one of the plain text; a non-finite x must be refused untouched.
// Yields a report of the first disagreement, or an empty string. Leaves the symbol table of the
// calculator given to initStatementCheck changed; a broken invariant or an over-write aborts.
std::string checkStatement(const std::uint8_t* data, std::size_t size);

}  // namespace curvix
