// curvix-calc: the plotter's calculator in a terminal, for trying a formula before plotting it
// and for scripted checks. Every text runs on the one calculator main owns, so variables carry
// over from text to text as they do from sample to sample in the plotter.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculator.h"
#include "curvix_version.h"
#include "plotdata/quoted_input.h"
#include "tools/json_text.h"
#include "tools/standard_streams.h"

namespace curvix {

namespace {

constexpr const char kUsage[] =
    "Usage: curvix-calc [--json] [-e TEXT]... [-f FILE]...\n"
    "Evaluates formula texts on one calculator; variables persist from one text to the next.\n"
    "  -e TEXT     evaluate TEXT; texts given with -e and -f run in the order given\n"
    "  -f FILE     evaluate the whole of FILE as one text (newlines and comments allowed);\n"
    "              -f /dev/stdin takes all of standard input as one text\n"
    "  --json      print one JSON object per text instead (see below)\n"
    "  --version   print the program's name and version\n"
    "  -h, --help  print this text\n"
    "Without -e and -f, each line of standard input is one text, without its newline (so a\n"
    "// comment, which needs a newline to end it, only works with -f).\n"
    "\n"
    "After an accepted text all variables are printed as \"name = value\" in the table's order,\n"
    "values with the digits that read back to the same double. After a failed one, the message is\n"
    "printed as \"line:column: message\", then the offending line and a caret under the column;\n"
    "tabs are shown as blanks to the next stop of 8, carriage returns and form feeds (which take\n"
    "no column) are left out, and other bytes outside printable ASCII are shown as '?'. A parser\n"
    "stack overflow is printed as \"line:column: Parser stack overflow\" from the position the\n"
    "parser writes to standard error, or as \"Parser stack overflow\" alone if that line cannot\n"
    "be read.\n"
    "\n"
    "--json prints, for each text, one line\n"
    "  {\"accepted\": bool, \"status\": int, \"message\": string or null, \"line\": int,\n"
    "   \"column\": int, \"variables\": [[name, value], ...]}\n"
    "with the calculator's error state as it stands after the text: message and position are\n"
    "those of the latest report of the run (null and 0 before the first one), and a stack\n"
    "overflow (status 4) leaves them as they were; the parser's own overflow line still goes to\n"
    "standard error. Infinite and NaN values are the strings \"inf\", \"-inf\" and \"nan\"; in\n"
    "strings, bytes outside printable ASCII are escaped one by one as \\u00XX.\n"
    "\n"
    "A NUL byte ends a text. A text holds at most 1048576 bytes (1 MiB): a line of standard\n"
    "input, or a file of -f; the -f files of a run hold at most 16777216 bytes (16 MiB)\n"
    "together. Exit status: 0 when every text was accepted, 1 when one was not, 2 for bad\n"
    "usage, an input that cannot be read whole (a file or standard input that is unreadable or\n"
    "beyond those limits), or a standard output that cannot be written (the run stops there).\n";

// The most bytes a text may hold: a line of standard input, or a file of -f. A sheet file is no
// larger, and a formula line of the plotter holds 119 characters; the limit keeps an endless
// input (/dev/zero) from filling the memory.
constexpr std::size_t kMaxTextBytes = std::size_t(1) << 20;
// The most bytes the -f files of one run may hold together. All of them are read before the first
// text runs, so that one that cannot be read ends the run before anything is printed: sixteen
// texts at the limit, far beyond any real run, keep the run within a few tens of MiB.
constexpr std::size_t kMaxFileBytes = std::size_t(16) << 20;

// Output that did not go out ends the run: later texts would be lost the same way.
[[noreturn]] void outputFailed() {
  std::fprintf(stderr, "curvix-calc: cannot write to standard output: %s\n", std::strerror(errno));
  std::exit(2);
}

// The exit status of a run that printed a text and nothing more.
int printedStatus() {
  if (!flushStandardOutput()) outputFailed();
  return 0;
}

[[noreturn]] void usageError(const char* problem, const char* argument) {
  std::fprintf(stderr, "curvix-calc: %s%s\n\n%s", problem, shownInput(argument).c_str(), kUsage);
  std::exit(2);
}

[[noreturn]] void cannotRead(const char* what, const std::string& why) {
  std::fprintf(stderr, "curvix-calc: cannot read %s: %s\n", what, why.c_str());
  std::exit(2);
}

// What the message says of an input past a limit.
std::string longerThan(std::size_t limit, const char* what) {
  return "longer than " + std::to_string(limit) + " bytes, the most " + what;
}

// A whole file as one text, refused past kMaxTextBytes or past what is left of `budget`, the
// bytes the -f files may still hold; the calculator stops reading at the first NUL, if there is
// one. Never reads more than one byte past the limit.
std::string readFile(const char* path, std::size_t& budget) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) cannotRead(path, std::strerror(errno));
  std::string text;
  const std::size_t limit = std::min(kMaxTextBytes, budget);
  char buffer[65536];
  std::size_t got = 0;
  while (text.size() <= limit) {
    got = std::fread(buffer, 1, std::min(sizeof buffer, limit + 1 - text.size()), file);
    if (got == 0) break;
    text.append(buffer, got);
  }
  const int code = std::ferror(file) != 0 ? errno : 0;
  std::fclose(file);
  if (code != 0) cannotRead(path, std::strerror(code));
  if (text.size() > kMaxTextBytes) cannotRead(path, longerThan(kMaxTextBytes, "a text may hold"));
  if (text.size() > limit) {
    cannotRead(path,
               "the -f files together are " + longerThan(kMaxFileBytes, "a run may read with -f"));
  }
  budget -= text.size();
  return text;
}

std::string formatValue(double value) {
  if (std::isnan(value)) return "nan";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The given line of text (counted from 1, lines end at line feeds) as it is shown above the caret:
// each byte takes exactly the columns the parser counts for it, so that column c is the c-th
// character shown.
std::string displayLine(std::string_view text, int line) {
  std::size_t start = 0;
  for (int i = 1; i < line && start <= text.size(); ++i) {
    const std::size_t newline = text.find('\n', start);
    start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
  }
  std::string shown;
  if (start > text.size()) return shown;
  int column = 1;
  for (std::size_t i = start; i < text.size() && text[i] != '\n'; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\t') {
      const int next = column + 8 - (column - 1) % 8;
      shown.append(static_cast<std::size_t>(next - column), ' ');
      column = next;
    } else if (byte == '\r' || byte == '\f') {
      // The parser gives these no column, so they are not shown either.
    } else {
      shown += byte >= 0x20 && byte < 0x7f ? static_cast<char>(byte) : '?';
      ++column;
    }
  }
  return shown;
}

void printPlaced(std::string& out, std::string_view text, const char* message, int line,
                 int column) {
  out += std::to_string(line) + ":" + std::to_string(column) + ": " + message + "\n";
  out += displayLine(text, line) + "\n";
  out.append(static_cast<std::size_t>(column > 1 ? column - 1 : 0), ' ');
  out += "^\n";
}

void appendVariables(std::string& out, const Calculator& calc) {
  for (int i = 0; i < variableCount(calc); ++i) {
    out += variableName(calc, i);
    out += " = ";
    out += formatValue(variableValue(calc, i));
    out += '\n';
  }
}

void appendJson(std::string& out, const Calculator& calc, bool accepted) {
  const ErrorState& error = errorState(calc);
  out += "{\"accepted\": ";
  out += accepted ? "true" : "false";
  out += ", \"status\": " + std::to_string(static_cast<int>(error.status));
  out += ", \"message\": ";
  if (error.message == nullptr) {
    out += "null";
  } else {
    appendJsonString(out, error.message);
  }
  out += ", \"line\": " + std::to_string(error.line);
  out += ", \"column\": " + std::to_string(error.column);
  out += ", \"variables\": [";
  for (int i = 0; i < variableCount(calc); ++i) {
    if (i > 0) out += ", ";
    out += '[';
    appendJsonString(out, variableName(calc, i));
    out += ", ";
    appendJsonNumber(out, variableValue(calc, i));
    out += ']';
  }
  out += "]}\n";
}

class Session {
 public:
  Session(Calculator& calc, bool json) : calc_(calc), json_(json) {}

  // Evaluates one text and prints its outcome; yields whether it was accepted.
  bool run(const std::string& text) {
    const bool accepted = evaluateText(calc_, text.c_str()) == 0;
    const ErrorState& error = errorState(calc_);

    std::string out;
    if (json_) {
      appendJson(out, calc_, accepted);
    } else if (accepted) {
      appendVariables(out, calc_);
    } else {
      const std::string_view seen(text.c_str());  // what the calculator read, up to a NUL
      if (overflowLineDue(error)) {
        printPlaced(out, seen, "Parser stack overflow", error.overflow.line, error.overflow.column);
      } else {
        printPlaced(out, seen, error.message != nullptr ? error.message : "Error", error.line,
                    error.column);
      }
    }
    // The JSON form has no field for an overflow's place, so the overflow line goes to standard
    // error, ahead of the text's output; the plain form shows the place like any error's.
    // Standard error has no one to report its own failure to; standard output's is the run's.
    if (json_ && overflowLineDue(error)) {
      std::fprintf(stderr, kOverflowLineFormat, error.overflow.line, error.overflow.column);
    }
    if (!writeStandardOutput(out.data(), out.size()) || !flushStandardOutput()) outputFailed();
    return accepted;
  }

 private:
  Calculator& calc_;
  bool json_;
};

enum class LineRead { Line, End, TooLong, Failed };

// The next line of `in`, without its newline; a last line without one counts too. End once the
// input is over; TooLong past kMaxTextBytes; Failed, with errno set, for anything else that ends
// the reading, which must never pass for the end of the input.
LineRead readLine(std::FILE* in, std::string& line) {
  line.clear();
  for (;;) {
    const int c = getc_unlocked(in);
    if (c == EOF) {
      if (std::ferror(in) != 0) return LineRead::Failed;
      if (std::feof(in) == 0) {
        errno = EIO;
        return LineRead::Failed;
      }
      return line.empty() ? LineRead::End : LineRead::Line;
    }
    if (c == '\n') return LineRead::Line;
    if (line.size() == kMaxTextBytes) return LineRead::TooLong;
    line += static_cast<char>(c);
  }
}

// One text per line of standard input, with a prompt when a person is typing. A line that cannot
// be read whole ends the run, as an unreadable -f file does, after the lines before it ran.
bool runLines(Session& session) {
  const bool interactive = isatty(0) != 0;
  bool allAccepted = true;
  std::string line;
  // Room for the longest line at once: reading never has to ask for memory on the way.
  line.reserve(kMaxTextBytes);
  for (int number = 1;; ++number) {
    if (interactive) {
      std::fputs("> ", stderr);
      std::fflush(stderr);
    }
    switch (readLine(stdin, line)) {
      case LineRead::Line:
        allAccepted = session.run(line) && allAccepted;
        continue;
      case LineRead::End:
        break;
      case LineRead::TooLong:
        cannotRead("standard input", "line " + std::to_string(number) + " is " +
                                         longerThan(kMaxTextBytes, "a text may hold"));
      case LineRead::Failed:
        cannotRead("standard input", std::strerror(errno));
    }
    break;
  }
  if (interactive) std::fputs("\n", stderr);
  return allAccepted;
}

}  // namespace

}  // namespace curvix

using namespace curvix;

int main(int argc, char** argv) {
  holdClosedStandardStreams();
  // A reader that went away (`curvix-calc -f FILE | head -c1`) makes a write fail with EPIPE,
  // which is reported as any lost output is, instead of ending the run without a word.
  std::signal(SIGPIPE, SIG_IGN);
  bool json = false;
  bool haveTexts = false;
  std::vector<std::string> texts;
  std::size_t fileBudget = kMaxFileBytes;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "-h" || option == "--help") {
      std::fputs(kUsage, stdout);
      return printedStatus();
    } else if (option == "--version") {
      std::printf("curvix-calc %s\n", kCurvixVersion);
      return printedStatus();
    } else if (option == "--json") {
      json = true;
    } else if (option == "-e" || option == "-f") {
      if (i + 1 >= argc) usageError("missing argument after ", argv[i]);
      const char* argument = argv[++i];
      haveTexts = true;
      if (option == "-e") {
        texts.emplace_back(argument);
      } else {
        texts.push_back(readFile(argument, fileBudget));
      }
    } else {
      usageError("unknown argument ", argv[i]);
    }
  }

  // The calculator of the whole run; on the heap, being large for the stack.
  const auto calculator = std::make_unique<Calculator>();
  Session session(*calculator, json);
  bool allAccepted = true;
  if (haveTexts) {
    for (const std::string& text : texts) allAccepted = session.run(text) && allAccepted;
  } else {
    allAccepted = runLines(session);
  }
  return allAccepted ? 0 : 1;
}
