#include "tools/render_options.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cstring>

#include "plotdata/quoted_input.h"
#include "plotdata/sheet_file.h"

namespace curvix {

namespace {

std::string quoted(const std::string& text) {
  return quotedInput(text);
}

// [first, last) holds only decimal digits and at most 9 of them, so that the value fits an int
// whatever it is; longer numbers are beyond every limit here anyway.
bool readCount(const char* first, const char* last, int& value) {
  if (first == last || last - first > 9) return false;
  value = 0;
  for (const char* p = first; p != last; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
  }
  return true;
}

// "A<separator>B" with two counts.
bool readPair(const std::string& text, char separator, int& a, int& b) {
  const std::size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  const char* begin = text.c_str();
  return readCount(begin, begin + at, a) && readCount(begin + at + 1, begin + text.size(), b);
}

// A row's name without the blanks that pad it.
std::string bareName(const SheetRow& row) {
  std::string name(row.name, strnlen(row.name, kNameCapacity));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The data row of the sheet with that bare name; the header row is not one of them.
SheetRow* findRow(ParamSheet& sheet, const std::string& name) {
  const int count = dataRowCount(sheet);
  for (int i = 1; i <= count; ++i) {
    if (bareName(sheet.rows[i]) == name) return &sheet.rows[i];
  }
  return nullptr;
}

std::string rowNames(const ParamSheet& sheet) {
  std::string names;
  const int count = dataRowCount(sheet);
  for (int i = 1; i <= count; ++i) names += (i > 1 ? ", " : "") + bareName(sheet.rows[i]);
  return names;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The rows whose values are read as numbers, by readInteger or readReal of param_sheet.h:
//   Integer  blanks, a sign and digits: "1e8" reads as 1, "3.5" as 3
//   Real     strtod's number: "2,5" reads as 2, "abc" as 0
// What follows the number is never read, so a value must hold it alone, blanks around it aside.
enum class NumberKind { Integer, Real };
struct NumberRow {
  const char* sheet;
  int row;
  NumberKind kind;
};
constexpr NumberRow kNumberRows[] = {
    {"fdata", kFdataNf, NumberKind::Integer},    {"gdata", kGdataX0, NumberKind::Real},
    {"gdata", kGdataX1, NumberKind::Real},       {"gdata", kGdataY0, NumberKind::Real},
    {"gdata", kGdataY1, NumberKind::Real},       {"gdata", kGdataN, NumberKind::Integer},
    {"gdata", kGdataT1, NumberKind::Integer},    {"gdata", kGdataTt1, NumberKind::Integer},
    {"gdata", kGdataT2, NumberKind::Integer},    {"gdata", kGdataTt2, NumberKind::Integer},
    {"gdata", kGdataTsize, NumberKind::Integer},
};

// The white space that readInteger and strtod skip before a number.
bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Where the number that the row's reading takes from `text` ends; `text` itself when there is
// none.
const char* numberEnd(NumberKind kind, const char* text) {
  const char* p = text;
  while (isSpace(*p)) ++p;
  if (kind == NumberKind::Real) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    strtod_l(p, &end, cLocale);
    return end == p ? text : end;
  }
  if (*p == '-' || *p == '+') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  return p == digits ? text : p;
}

std::string shortest(double value) {
  char text[32];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Why the value of row `row` of the sheet named `sheet` would not be read as it is written;
// empty when it would, or when the row holds no number.
std::string numberFault(const char* sheet, int row, const std::string& value) {
  for (const NumberRow& number : kNumberRows) {
    if (number.row != row || std::strcmp(number.sheet, sheet) != 0) continue;
    const char* text = value.c_str();
    const char* end = numberEnd(number.kind, text);
    if (end != text) {
      while (isBlank(*end)) ++end;
      if (*end == '\0') return "";
    }
    if (number.kind == NumberKind::Integer) {
      return quoted(value) + " is not a whole number (it would be read as " +
             std::to_string(readInteger(text)) + ")";
    }
    return quoted(value) + " is not a number (it would be read as " + shortest(readReal(text)) +
           ")";
  }
  return "";
}

// The text without the blanks (spaces and tabs) at its ends, as a sheet file's names are read.
std::string withoutBlanks(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// NAME=VALUE for a row of the sheet, blanks around NAME allowed; after a blank before the "=",
// one blank after it belongs to the separator too, as in "NAME = VALUE" of a sheet file. The
// line is the row's padded name, " = " and the value, and must fit the row's line whole; the
// value of a number row must be read whole as its number.
ParseResult readRowSetting(const char* sheetName, ParamSheet& sheet, const std::string& text,
                           RenderOptions& options) {
  const std::size_t at = text.find('=');
  if (at == std::string::npos) {
    return {ParseOutcome::InputError,
            "bad " + std::string(sheetName) + " setting " + quoted(text) + ": expected NAME=VALUE"};
  }
  const std::string name = withoutBlanks(text.substr(0, at));
  SheetRow* row = findRow(sheet, name);
  if (!row) {
    return {ParseOutcome::InputError, "unknown " + std::string(sheetName) + " row " + quoted(name) +
                                          " (rows: " + rowNames(sheet) + ")"};
  }
  std::string value = text.substr(at + 1);
  if (at > 0 && isBlank(text[at - 1]) && !value.empty() && value[0] == ' ') value.erase(0, 1);
  const int room = kLineCapacity - 1 - int(strnlen(row->name, kNameCapacity)) - 3;
  if (int(value.size()) > room) {
    return {ParseOutcome::InputError, "value of " + std::string(sheetName) + " row " +
                                          quoted(name) + " is too long: at most " +
                                          std::to_string(room) + " characters"};
  }
  const std::string fault = numberFault(sheetName, int(row - sheet.rows), value);
  if (!fault.empty()) {
    return {ParseOutcome::InputError,
            "bad value of " + std::string(sheetName) + " row " + quoted(name) + ": " + fault};
  }
  options.rows.push_back(RowSetting{row, value});
  return {ParseOutcome::Run, ""};
}

// The format given outright, or told by the output name's extension; standard output needs it
// given, and then carries the picture alone.
ParseResult readFormat(RenderOptions& options, bool given, const std::string& text) {
  if (given && !exportFormatFromName(text, options.format)) {
    return {ParseOutcome::InputError, "bad format " + quoted(text) + ": expected png, svg or pdf"};
  }
  if (options.output == "-") {
    if (!given) {
      return {ParseOutcome::UsageError,
              "writing to standard output (\"-\") needs --format png, svg or pdf"};
    }
    if (options.trace) {
      return {ParseOutcome::UsageError,
              "--trace cannot be used when the picture goes to standard output (\"-\")"};
    }
    return {ParseOutcome::Run, ""};
  }
  if (!given && !exportFormatFromPath(options.output, options.format)) {
    return {ParseOutcome::InputError,
            "cannot tell the format of " + quoted(options.output) +
                ": name it .png, .svg or .pdf, or give --format png, svg or pdf"};
  }
  return {ParseOutcome::Run, ""};
}

}  // namespace

ParseResult parseRenderOptions(int argc, char** argv, Sheets& sheets, RenderOptions& options) {
  std::vector<std::string> outputs;
  std::string sizeText, mouseText, formatText, scaleText;
  bool sizeGiven = false, formatGiven = false, scaleGiven = false, optionsEnded = false;

  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      outputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") return {ParseOutcome::Help, ""};
    if (argument == "--trace") {
      options.trace = true;
      continue;
    }
    if (argument == "--exact") {
      options.exact = true;
      continue;
    }
    std::string name = argument, value;
    bool hasValue = false;
    if (const std::size_t at = argument.find('='); at != std::string::npos) {
      name = argument.substr(0, at);
      value = argument.substr(at + 1);
      hasValue = true;
    }
    if (name != "--size" && name != "--mouse" && name != "--fdata" && name != "--gdata" &&
        name != "--sheets" && name != "--format" && name != "--scale") {
      return {ParseOutcome::UsageError, "unknown option " + quoted(argument)};
    }
    if (!hasValue) {
      if (i + 1 >= argc) return {ParseOutcome::UsageError, name + " needs a value"};
      value = argv[++i];
    }
    if (name == "--size") {
      sizeText = value;
      sizeGiven = true;
    } else if (name == "--sheets") {
      if (!options.sheets.empty()) {
        return {ParseOutcome::UsageError, "--sheets given more than once"};
      }
      if (value.empty()) return {ParseOutcome::InputError, "the sheet file name is empty"};
      options.sheets = value;
    } else if (name == "--format") {
      formatText = value;
      formatGiven = true;
    } else if (name == "--scale") {
      scaleText = value;
      scaleGiven = true;
    } else if (name == "--mouse") {
      mouseText = value;
      options.mouse = true;
    } else {
      const bool fdata = name == "--fdata";
      ParseResult row = readRowSetting(fdata ? "fdata" : "gdata",
                                       fdata ? sheets.fdata : sheets.gdata, value, options);
      if (row.outcome != ParseOutcome::Run) return row;
    }
  }

  if (sizeGiven) {
    int w = 0, h = 0;
    if (!readPair(sizeText, 'x', w, h) || w < 1 || h < 1 || w > kMaxRenderSide ||
        h > kMaxRenderSide) {
      return {ParseOutcome::InputError, "bad size " + quoted(sizeText) +
                                            ": expected WxH, each from 1 to " +
                                            std::to_string(kMaxRenderSide)};
    }
    options.width = w;
    options.height = h;
  }
  if (scaleGiven) {
    int k = 0;
    const char* text = scaleText.c_str();
    if (!readCount(text, text + scaleText.size(), k) || k < 1 || k > kMaxRenderScale) {
      return {ParseOutcome::InputError, "bad scale " + quoted(scaleText) + ": expected 1 to " +
                                            std::to_string(kMaxRenderScale)};
    }
    if (options.width * k > kMaxRenderSide || options.height * k > kMaxRenderSide) {
      return {ParseOutcome::InputError, "the scaled size " + std::to_string(options.width * k) +
                                            "x" + std::to_string(options.height * k) +
                                            " is larger than " + std::to_string(kMaxRenderSide) +
                                            " on a side"};
    }
    options.scale = k;
  }
  if (options.mouse) {
    int x = 0, y = 0;
    if (!readPair(mouseText, ',', x, y) || x >= options.width || y >= options.height) {
      return {ParseOutcome::InputError, "bad mouse position " + quoted(mouseText) +
                                            ": expected X,Y inside the client area, 0 <= X < " +
                                            std::to_string(options.width) + " and 0 <= Y < " +
                                            std::to_string(options.height)};
    }
    options.mouseX = x;
    options.mouseY = y;
  }
  if (outputs.empty()) return {ParseOutcome::UsageError, "no output file given"};
  if (outputs.size() > 1) {
    return {ParseOutcome::UsageError,
            "more than one output file: " + quoted(outputs[0]) + " and " + quoted(outputs[1])};
  }
  if (outputs[0].empty()) return {ParseOutcome::InputError, "the output file name is empty"};
  options.output = outputs[0];
  return readFormat(options, formatGiven, formatText);
}

void applyRowSettings(const RenderOptions& options) {
  for (const RowSetting& setting : options.rows) setRowValue(*setting.row, setting.value.c_str());
}

bool applySheetsAndRows(Sheets& sheets, const RenderOptions& options, std::string& error) {
  if (!options.sheets.empty() &&
      !readSheetFile(options.sheets.c_str(), sheets.fdata, sheets.gdata, error)) {
    return false;
  }
  applyRowSettings(options);
  const char* steps = sheets.gdata.rows[kGdataN].value;
  if (readInteger(steps) > kMaxSteps) {
    error = "bad n " + quoted(steps) + ": at most " + std::to_string(kMaxSteps) + " steps a graph";
    return false;
  }
  return true;
}

}  // namespace curvix
