// The command line of curvix-render: the client size, the sheet file to start from, the sheet
// rows to change, the mouse position of the read-out, the trace and exact-curves switches and the
// output file.
// Parsing only checks and collects; nothing is changed until the whole line is known to be good.
#pragma once

#include <string>
#include <vector>

#include "platform/export_format.h"
#include "plotdata/param_sheet.h"

namespace curvix {

// Images larger than this on a side are refused: 16384 x 16384 RGB32 is already 1 GiB.
constexpr int kMaxRenderSide = 16384;
// The most steps (gdata's n) a graph may have. A million take about 0.28 s, so 10^9 already take
// some five minutes a graph, and with standard error no terminal nothing shows that the run is
// under way: a larger n is taken for a mistake rather than run for hours.
constexpr int kMaxSteps = 1000000000;
constexpr int kDefaultRenderWidth = 640;
constexpr int kDefaultRenderHeight = 480;
// --scale draws the plot at K times the size in pixels (and K times the dots per inch), as the
// Export dialog's Scale does.
constexpr int kMaxRenderScale = kMaxExportScale;

// One --fdata or --gdata setting, resolved to its row.
struct RowSetting {
  SheetRow* row;
  std::string value;
};

struct RenderOptions {
  int width = kDefaultRenderWidth;
  int height = kDefaultRenderHeight;
  int scale = 1;  // the picture is width x scale by height x scale pixels
  bool mouse = false;
  int mouseX = 0, mouseY = 0;
  bool trace = false;
  bool exact = false;            // the curves drawn as Plot > Exact curves draws them
  std::string sheets;            // the sheet file read before the row settings; empty for none
  std::vector<RowSetting> rows;  // in the order given; a later setting of a row wins
  std::string output;            // "-" is standard output
  ExportFormat format = ExportFormat::Png;
};

enum class ParseOutcome {
  Run,
  Help,
  UsageError,  // the command line's shape is wrong: the usage text follows the message
  InputError,  // a value is wrong: the message alone
};

struct ParseResult {
  ParseOutcome outcome;
  std::string message;  // one line without its end; empty for Run and Help
};

// Reads argv[1..argc-1]. Options take their value as the next argument or after "=" (--size=WxH);
// "--" ends the options, so that an output name may begin with "-". The row settings name rows
// of `sheets`, which must outlive the options.
ParseResult parseRenderOptions(int argc, char** argv, Sheets& sheets, RenderOptions& options);

// Puts every setting into its row: composed afresh from the row's padded name and the value.
void applyRowSettings(const RenderOptions& options);

// Reads the sheet file into `sheets`, when one was given, and then puts in the row settings, so
// that they win over the file. False with the file's message when it cannot be read, or with one
// line when the sheets ask for more than kMaxSteps steps a graph.
bool applySheetsAndRows(Sheets& sheets, const RenderOptions& options, std::string& error);

}  // namespace curvix
