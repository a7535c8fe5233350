#include "plotdata/curve_sampler.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

#include "calc/calculator.h"

namespace {

constexpr int kFieldWidth = 18;  // "%18.14f": right-aligned in at least 18 characters
constexpr int kDecimals = 14;

// Appends a row's line, never more than the line field can hold.
char* appendLine(char* out, const SheetRow& row) {
  std::size_t length = strnlen(row.line, kLineCapacity - 1);
  std::memcpy(out, row.line, length);
  return out + length;
}

}  // namespace

CurveSampler::CurveSampler(const ParamSheet& sheet) : sheet(sheet) {
  graphCount = readInteger(sheet.rows[kFdataNf].value);
  if (graphCount > 5) graphCount = 5;
}

CurveSampler::~CurveSampler() = default;

int composeStatement(char* text, const ParamSheet& sheet, int parameterCount, int graphIndex,
                     double x) {
  assert(std::isfinite(x) && parameterCount == 5 && graphIndex >= 1 && graphIndex <= 5);
  char* out = text;
  std::memcpy(out, "x = ", 4);
  out += 4;
  // Fixed notation without the locale: the calculator reads "." whatever the process locale.
  char number[kMaxFixedXLength];
  auto result =
      std::to_chars(number, number + sizeof number, x, std::chars_format::fixed, kDecimals);
  int length = static_cast<int>(result.ptr - number);
  for (int pad = kFieldWidth - length; pad > 0; --pad) *out++ = ' ';
  std::memcpy(out, number, length);
  out += length;
  *out++ = ',';
  for (int i = 1; i <= parameterCount; ++i) {
    out = appendLine(out, sheet.rows[i]);
    *out++ = ',';
  }
  out = appendLine(out, sheet.rows[parameterCount + 1 + graphIndex]);
  *out = '\0';
  return static_cast<int>(out - text);
}

double CurveSampler::valueAt(double x) {
  if (!std::isfinite(x) || graphIndex < 1 || graphIndex > 5 || parameterCount != 5) {
    lastFailed = 1;
    return std::numeric_limits<double>::quiet_NaN();
  }
  char textBuffer[kStatementCapacity];
  composeStatement(textBuffer, sheet, parameterCount, graphIndex, x);
  lastFailed = evaluateText(textBuffer);
  // Never empty here: the text's first statement creates x.
  int count = variableCount();
  return count > 0 ? variableValue(count - 1) : std::numeric_limits<double>::quiet_NaN();
}
