// The two parameter sheets, fdata (parameters, graph count, formulas) and gdata (scale, ticks,
// points, titles): rows of name, " = " and value, kept in memory for the whole run.
#pragma once

struct SheetRow {
  char name[40];
  char value[60];
  char line[120];
};

// Row 0 is the header: its name is the sheet's title, its value the number of data rows.
constexpr int kFdataRows = 12;
constexpr int kGdataRows = 14;
constexpr int kMaxSheetRows = kGdataRows;

struct ParamSheet {
  int rowCapacity;  // header plus data rows: 12 for fdata, 14 for gdata
  SheetRow rows[kMaxSheetRows];
};

ParamSheet& fdataSheet();
ParamSheet& gdataSheet();

// Puts both sheets back to their built-in defaults (done once before main runs).
void resetSheets();

SheetRow& composeRow(SheetRow& row, const char* name, const char* value);
// Stores an edited line and takes the row's value back out of it by position.
void setRowLine(SheetRow& row, const char* line);

// The number of data rows the header gives ("   11" gives 11).
int dataRowCount(const ParamSheet& sheet);

// Standard string-to-number readings: leading white space skipped, longest numeric prefix,
// 0 when there is none.
int readInteger(const char* text);
double readReal(const char* text);
