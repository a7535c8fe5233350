// libFuzzer target for the sheet reader: every input is the text of a sheet file, read over the
// default sheets as Data > Open sheets reads a file. A text that is refused must leave both
// sheets exactly as they were, byte for byte, and give one short line of printable ASCII that
// names the file and the line. A text that is read must survive a save: the sheets read, saved
// and read again (over fresh defaults) are the same sheets, and saving those gives the same text.
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "plotdata/param_sheet.h"
#include "plotdata/sheet_file.h"

namespace curvix {

namespace {

constexpr const char kFileName[] = "fuzz.curvix";
// A message's longest fixed words, a line number of any input and two quotes of input at their
// longest (60 bytes, each shown as \xHH at worst, and "..."), with room to spare.
constexpr std::size_t kLongestMessage = 700;

// The standard error the fuzzer started with, for the report of a broken invariant: libFuzzer
// sends the target's own standard error to /dev/null.
int reportFd = 2;

// The input itself is kept by libFuzzer as the crash's artifact.
void require(bool condition, const std::string& what) {
  if (condition) return;
  const std::string report = "sheet reader: " + what + "\n";
  if (write(reportFd, report.data(), report.size()) < 0) std::abort();
  std::abort();
}

bool bytewiseEqual(const ParamSheet& a, const ParamSheet& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool printableLine(const std::string& message) {
  for (const char c : message) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

}  // namespace

}  // namespace curvix

using namespace curvix;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reportFd = dup(2);
  if (reportFd < 0) reportFd = 2;
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(reportFd)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParamSheet fdata, gdata;
  defaultSheets(fdata, gdata);
  const ParamSheet fdataBefore = fdata;
  const ParamSheet gdataBefore = gdata;
  std::string error;
  if (!parseSheetFile(text, kFileName, fdata, gdata, error)) {
    require(bytewiseEqual(fdata, fdataBefore) && bytewiseEqual(gdata, gdataBefore),
            "a refused file changed the sheets");
    require(error.rfind(std::string(kFileName) + ":", 0) == 0,
            "the message names no file: " + error);
    require(error.size() <= kLongestMessage && printableLine(error),
            "the message is no short printable line: " + error);
    return 0;
  }
  require(error.empty(), "a file read gave a message: " + error);

  const std::string saved = formatSheetFile(fdata, gdata);
  ParamSheet fdataAgain, gdataAgain;
  defaultSheets(fdataAgain, gdataAgain);
  require(parseSheetFile(saved, kFileName, fdataAgain, gdataAgain, error),
          "the saved sheets are refused: " + error);
  require(sameSheet(fdataAgain, fdata) && sameSheet(gdataAgain, gdata),
          "saved and read again, the sheets differ");
  require(formatSheetFile(fdataAgain, gdataAgain) == saved, "saved twice, the texts differ");
  return 0;
}
