// The two parameter sheets, fdata (parameters, graph count, formulas) and gdata (scale, ticks,
// points, titles): rows of name, " = " and value, kept in memory for the whole run.
#pragma once

namespace curvix {

// Field capacities, terminator included. `value` is as large as `line` so that any value part a
// line can hold fits: `value` is always exactly the part of `line` after the name and " = ".
constexpr int kNameCapacity = 40;
constexpr int kValueCapacity = 120;
constexpr int kLineCapacity = 120;

struct SheetRow {
  char name[kNameCapacity];
  char value[kValueCapacity];
  char line[kLineCapacity];
};

// Row 0 is the header: its name is the sheet's title, its value the number of data rows.
constexpr int kFdataRows = 12;
constexpr int kGdataRows = 14;
constexpr int kMaxSheetRows = kGdataRows;

struct ParamSheet {
  int rowCapacity;  // header plus data rows: 12 for fdata, 14 for gdata
  SheetRow rows[kMaxSheetRows];
};

// The rows the other modules read, by index.
// Row 0 of either sheet is its header; its data rows follow from row 1.
constexpr int kHeaderRow = 0;
constexpr int kFirstDataRow = 1;
enum FdataRow {
  kFdataA = 1,
  kFdataB,
  kFdataC,
  kFdataD,
  kFdataE,
  kFdataNf,
  kFdataY1,
  kFdataY2,
  kFdataY3,
  kFdataY4,
  kFdataY5,
};
enum GdataRow {
  kGdataX0 = 1,
  kGdataX1,
  kGdataY0,
  kGdataY1,
  kGdataN,
  kGdataT1,
  kGdataTt1,
  kGdataT2,
  kGdataTt2,
  kGdataTsize,
  kGdataXlab,
  kGdataYlab,
  kGdataTitle,
};

// The two sheets a plot reads, owned by whoever plots and passed to what reads them. A new pair
// holds the built-in defaults.
struct Sheets {
  Sheets();
  ParamSheet fdata;
  ParamSheet gdata;
};

// Puts both sheets back to their built-in defaults.
void resetSheets(Sheets& sheets);
// The built-in defaults, into two sheets of the caller's.
void defaultSheets(ParamSheet& fdata, ParamSheet& gdata);

// Fills the row: `name`, then `line` = name + " = " + value, then `value` = the part of `line`
// after the name and " = ". Texts that do not fit are cut: the name after 39 characters, the
// line after 119, so a value too long for the line loses its end in both fields alike.
SheetRow& composeRow(SheetRow& row, const char* name, const char* value);
// The same under the row's own name: the line made afresh with the new value. `value` is a
// text of its own, not one of the row's fields.
SheetRow& setRowValue(SheetRow& row, const char* value);

// Stores an edited line and takes the row's value back out of it by position: the first
// (length of name + 3) characters are skipped whatever they are. A line longer than 119
// characters is cut after 119. A line too short to reach the value part leaves the value empty,
// so the value always matches the line. The name never changes.
void setRowLine(SheetRow& row, const char* line);

// The number of data rows the header gives ("   11" gives 11), kept within the sheet's rows.
int dataRowCount(const ParamSheet& sheet);

// The standard string-to-number readings, independent of the process locale: leading white
// space skipped, the longest numeric prefix converted, 0 when there is none. An integer beyond
// the range of int reads as the nearest end of the range; a real beyond the range of double
// reads as an infinity (strtod rules, hexadecimal, "inf" and "nan" included).
int readInteger(const char* text);
double readReal(const char* text);

}  // namespace curvix
