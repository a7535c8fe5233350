// Input quoted in a message: a sheet file's line, a command line's value. Such text may be of any
// length and hold any byte, while a message is one short line that a terminal or a message box
// shows as it is written; so a quote shows only the start of the text, and every byte that a
// terminal would act on, or that has no sure glyph, as an escape.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace curvix {

// The most bytes of the text that a quote shows. Enough to tell one line, name or value from
// another; a sheet line holds at most 119 characters, and a message of the text's full length
// would be wider than a screen.
constexpr std::size_t kQuotedBytes = 60;

// The text as a message shows it: its first kQuotedBytes bytes, then "..." when there were more.
// Tab, line feed and carriage return show as \t, \n and \r; every other byte below 32 or above
// 126 shows as \x and two lower-case hexadecimal digits (ESC as \x1b). All other bytes, the
// backslash and the quote included, stand as they are. The result is printable ASCII only.
std::string shownInput(std::string_view text);

// shownInput between double quotes.
std::string quotedInput(std::string_view text);

}  // namespace curvix
