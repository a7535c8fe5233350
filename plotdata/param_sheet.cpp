#include "plotdata/param_sheet.h"

#include <locale.h>
#include <stdlib.h>

#include <climits>

namespace curvix {

namespace {

// Copies at most capacity - 1 characters and always terminates; yields the length copied.
constexpr int copyCut(char* out, int capacity, const char* text) {
  int length = 0;
  for (; length < capacity - 1 && text[length] != '\0'; ++length) out[length] = text[length];
  out[length] = '\0';
  return length;
}

constexpr int boundedLength(const char* text, int capacity) {
  int length = 0;
  while (length < capacity - 1 && text[length] != '\0') ++length;
  return length;
}

constexpr void compose(SheetRow& row, const char* name, const char* value) {
  int length = copyCut(row.name, kNameCapacity, name);
  for (int i = 0; i < length; ++i) row.line[i] = row.name[i];
  row.line[length] = ' ';
  row.line[length + 1] = '=';
  row.line[length + 2] = ' ';
  copyCut(row.line + length + 3, kLineCapacity - length - 3, value);
  copyCut(row.value, kValueCapacity, row.line + length + 3);
}

// Every default row, header first; the padding blanks of the names are part of them.
struct DefaultRow {
  const char* name;
  const char* value;
};

constexpr DefaultRow kFdataDefaults[kFdataRows] = {
    {"fdata", "   11"},   {"a   ", "1"},        {"b   ", "1"},        {"c   ", "1"},
    {"d   ", "1"},        {"e   ", "1"},        {"nf  ", "1"},        {"y1  ", "sin(a*x)"},
    {"y2  ", "sin(2*x)"}, {"y3  ", "sin(3*x)"}, {"y4  ", "sin(4*x)"}, {"y5  ", "sin(5*x)"},
};

constexpr DefaultRow kGdataDefaults[kGdataRows] = {
    {"gdata    ", "13"},  {"x0       ", "0"},   {"x1       ", "10"}, {"y0       ", "-2"},
    {"y1       ", "2"},   {"n        ", "500"}, {"t1       ", "10"}, {"tt1      ", "5"},
    {"t2       ", "4"},   {"tt2      ", "5"},   {"tsize    ", "8"},  {"xlab     ", "x"},
    {"ylab     ", "Y  "}, {"title    ", ""},
};

template <int rows>
constexpr ParamSheet defaultSheet(const DefaultRow (&defaults)[rows]) {
  ParamSheet sheet{};
  sheet.rowCapacity = rows;
  for (int i = 0; i < rows; ++i) compose(sheet.rows[i], defaults[i].name, defaults[i].value);
  return sheet;
}

constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

Sheets::Sheets() : fdata(defaultSheet(kFdataDefaults)), gdata(defaultSheet(kGdataDefaults)) {}

void resetSheets(Sheets& sheets) {
  defaultSheets(sheets.fdata, sheets.gdata);
}

void defaultSheets(ParamSheet& fdata, ParamSheet& gdata) {
  fdata = defaultSheet(kFdataDefaults);
  gdata = defaultSheet(kGdataDefaults);
}

SheetRow& composeRow(SheetRow& row, const char* name, const char* value) {
  compose(row, name, value);
  return row;
}

// The name is copied onto itself character by character, which leaves it as it was.
SheetRow& setRowValue(SheetRow& row, const char* value) {
  compose(row, row.name, value);
  return row;
}

void setRowLine(SheetRow& row, const char* line) {
  int length = copyCut(row.line, kLineCapacity, line);
  int start = boundedLength(row.name, kNameCapacity) + 3;
  if (length > start) {
    copyCut(row.value, kValueCapacity, row.line + start);
  } else {
    row.value[0] = '\0';
  }
}

int dataRowCount(const ParamSheet& sheet) {
  int count = readInteger(sheet.rows[kHeaderRow].value);
  if (count < 0) return 0;
  return count < sheet.rowCapacity - 1 ? count : sheet.rowCapacity - 1;
}

// integer -> blanks [sign] digits, saturating at the ends of int instead of overflowing.
int readInteger(const char* text) {
  while (isBlank(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

double readReal(const char* text) {
  // A toolkit may set the process locale from the environment, and with it another decimal
  // point; the sheets always use ".".
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(text, nullptr, cLocale);
}

}  // namespace curvix
