// A "//" comment in a sheet line ends at the end of that line. The calculator's line comment
// runs up to the next newline, and the texts made of sheet lines join them with "," on one line,
// so each such text ends a line that holds "//" with a newline; every other line goes in as it
// stands.
#pragma once

#include <cstring>
#include <string_view>

#include "plotdata/param_sheet.h"

namespace curvix {

// Whether the `length` characters at `line` hold "//". Inside a block comment "//" is no comment
// opener, but the newline after the line does no harm there either: it is white space wherever
// the line can end, as the "," after it would be.
inline bool holdsLineComment(const char* line, std::size_t length) {
  return std::string_view(line, length).find("//") != std::string_view::npos;
}

// The same for a sheet line: the characters up to its terminator, at most the 119 it can hold.
inline bool holdsLineComment(const char* line) {
  return holdsLineComment(line, strnlen(line, kLineCapacity - 1));
}

}  // namespace curvix
