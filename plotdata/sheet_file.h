// Sheet files: both parameter sheets as plain text, one sheet line per text line, so that a plot
// can be kept and shared and a file can be written by hand. Reading is all or nothing: on any
// fault the sheets are left exactly as they were and one message names the file and the line.
// The format and its rules are described in the user's guide, docs/guide.md, "Sheet files".
#pragma once

#include <string>
#include <string_view>

#include "plotdata/param_sheet.h"

namespace curvix {

constexpr const char kSheetFileFirstLine[] = "# curvix sheets 1";

// The text of a sheet file holding both sheets; reading it back gives the same sheets.
std::string formatSheetFile(const ParamSheet& fdata, const ParamSheet& gdata);

// Parses `text` into the two sheets, over the rows they hold. On a fault yields false with `error`
// set to "FILE:LINE: what" (`fileName` is FILE) and the sheets untouched; what the message quotes
// of the text is shown as quoted_input.h shows input. The bytes are Latin-1 characters, as the data
// windows show them; a UTF-8 byte order mark before the first line is skipped.
bool parseSheetFile(std::string_view text, const char* fileName, ParamSheet& fdata,
                    ParamSheet& gdata, std::string& error);

// Reads the file at `path`: the rows it names on top of the built-in defaults. Only when the
// whole file is good are the two sheets replaced; otherwise `error` says why and where. A path
// that is not a regular file (a FIFO, a device, a socket, a folder) is refused before it is
// opened, with "PATH: not a regular file", and the file is read once.
bool readSheetFile(const char* path, ParamSheet& fdata, ParamSheet& gdata, std::string& error);

// True when both sheets hold the same rows, ignoring what lies past the end of each text.
bool sameSheet(const ParamSheet& a, const ParamSheet& b);

}  // namespace curvix
