// The interval evaluator under the fuzzer. An input that starts with the byte 1, which the
// calculator would refuse at once as unexpected input, describes a text and an interval of x:
//
//   1, eight bytes of lo's bits, eight of hi's (little-endian, missing ones 0), then the text,
//   up to its first NUL.
//
// An end that is not finite counts as 0; the ends are taken in order. The text is compiled into
// an interval program and run over [lo, hi]; at both ends and at points between them the
// calculator's value of every variable must be in the program's set for it (tests/calc/oracle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/calculator.h"

namespace curvix {

// Checks the input (its leading 1 included) on `calc`, whose symbol table it leaves changed.
// Yields the oracle's report of the first disagreement, or an empty string.
std::string checkInterval(Calculator& calc, const std::uint8_t* data, std::size_t size);

}  // namespace curvix
