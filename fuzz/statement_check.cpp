#include "fuzz/statement_check.h"

#include <sanitizer/asan_interface.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"
#include "tests/calc/reference/comparison.h"
#include "tests/plotdata/reference/plain_statement.h"

namespace curvix {

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The sheet the writer reads sits where its line fields start and end on the sanitizer's
// 8-byte granules, and everything of it but the line fields of rows 1 to 11 is poisoned: a
// read past a line's field, of another field or of another row is reported, as an over-write of
// the exactly sized text buffer is.
constexpr std::size_t kLineOffset = offsetof(ParamSheet, rows) + offsetof(SheetRow, line);
constexpr std::size_t kSheetShift = (8 - kLineOffset % 8) % 8;
static_assert(kSheetShift % alignof(ParamSheet) == 0 && sizeof(SheetRow) % 8 == 0 &&
              kLineCapacity % 8 == 0);
constexpr int kLastRow = kFdataY5;

ParamSheet* sheet = nullptr;
ParamSheet defaults;
CurveSampler* sampler = nullptr;
char* text = nullptr;  // kStatementCapacity bytes, on the heap so that its end is guarded

// Fills the line fields of rows 1 to 11 from the records, as statement_check.h describes.
void fillRows(const std::uint8_t* records, const std::uint8_t* end) {
  for (int row = 1; row <= kLastRow; ++row) {
    char* field = sheet->rows[row].line;
    if (records >= end) {
      std::memcpy(field, defaults.rows[row].line, kLineCapacity);
      continue;
    }
    const std::size_t left = static_cast<std::size_t>(end - records);
    const std::size_t copied = left < kLineCapacity ? left : kLineCapacity;
    std::memcpy(field, records, copied);
    std::memset(field + copied, '/', kLineCapacity - copied);
    const void* newline = std::memchr(records, '\n', left);
    const std::size_t length =
        newline ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(newline) - records)
                : left;
    if (length < kLineCapacity) field[length] = '\0';
    records += newline ? length + 1 : left;
  }
}

bool sameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

std::string describeValue(const char* who, double value, int failed) {
  char line[80];
  std::snprintf(line, sizeof line, "%s: value %a, failed %d\n", who, value, failed);
  return line;
}

}  // namespace

void initStatementCheck(Calculator& calc) {
  ParamSheet gdata;
  defaultSheets(defaults, gdata);
  auto* storage = new unsigned char[sizeof(ParamSheet) + kSheetShift];
  sheet = new (storage + kSheetShift) ParamSheet(defaults);
  require(reinterpret_cast<std::uintptr_t>(sheet->rows[kFdataA].line) % 8 == 0);
  sampler = new CurveSampler(*sheet, calc);  // reads nf, which is poisoned from here on
  ASAN_POISON_MEMORY_REGION(sheet, sizeof(ParamSheet));
  for (int row = 1; row <= kLastRow; ++row) {
    ASAN_UNPOISON_MEMORY_REGION(sheet->rows[row].line, kLineCapacity);
  }
  text = new char[kStatementCapacity];
}

std::string checkStatement(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* const end = data + size;
  const std::uint8_t* in = data + 1;
  const int graph = in < end ? *in++ % 5 + 1 : 1;
  std::uint64_t bits = 0;
  for (int k = 0; k < 8 && in < end; ++k) bits |= std::uint64_t{*in++} << (8 * k);
  double x;
  std::memcpy(&x, &bits, sizeof x);
  fillRows(in, end);
  sampler->graphIndex = graph;

  Calculator& calc = sampler->calculator;
  if (!std::isfinite(x)) {
    // No text for it: NaN and a failure, the table as it was.
    const int count = variableCount(calc);
    sampler->lastFailed = 0;
    require(std::isnan(sampler->valueAt(x)) && sampler->lastFailed == 1);
    require(variableCount(calc) == count);
    return {};
  }

  const int length = composeStatement(text, *sheet, 5, graph, x);
  const std::string expected = plainStatement(*sheet, graph, x);
  require(length >= 0 && length < kStatementCapacity && text[length] == '\0');
  const std::string written(text, static_cast<std::size_t>(length));
  if (written != expected) {
    return "statement writer and plain reference disagree\nwriter:\n  " + cStringLiteral(written) +
           "\nreference:\n  " + cStringLiteral(expected) + "\n";
  }

  // The sampler writes the same text into its own buffer and evaluates it: its value and
  // outcome are those of the plain text, each on an empty table.
  clearVariables(calc);
  const double value = sampler->valueAt(x);
  const int failed = sampler->lastFailed;
  clearVariables(calc);
  const int plainFailed = evaluateText(calc, expected.c_str(), static_cast<int>(expected.size()));
  const int count = variableCount(calc);
  const double plainValue = count > 0 ? variableValue(calc, count - 1) : std::nan("");
  if (failed != plainFailed || !sameValue(value, plainValue)) {
    return "sampler and plain text disagree on " + cStringLiteral(expected) + "\n" +
           describeValue("sampler", value, failed) +
           describeValue("plain text", plainValue, plainFailed);
  }
  return {};
}

}  // namespace curvix
