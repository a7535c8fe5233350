/*
 * Takes a snapshot of each calculator as an Outcome, so that two differently stored states can be
 * compared by one function and printed by another. The usual path is evaluateBoth, which runs the
 * text on each side, copies both states and records the verdict of sameOutcome. Both calculators
 * carry variables and reports over from text to text, so they must start level, through
 * mirrorCalculator, and be emptied together, through clearBoth. describeOutcome and cStringLiteral
 * turn a disagreement into text that can be pasted back into a test.
 */
#include "tests/calc/reference/comparison.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace curvix {

namespace {

// The overflow line for an overflow at `place`, or nothing when the text did not overflow.
std::string overflowLine(ParseStatus status, OverflowPlace place) {
  // The reference keeps the place of an earlier overflow when a later text parses, so the status
  // decides whether the place counts.
  if (status != ParseStatus::ParserStackOverflow) return "";
  char line[80];
  std::snprintf(line, sizeof line, kOverflowLineFormat, place.line, place.column);
  return line;
}

Outcome programOutcome(const Calculator& calc, int result) {
  Outcome out;
  const ErrorState& error = errorState(calc);
  out.result = result;
  out.status = error.status;
  out.reported = error.message != nullptr;
  // A null message means no report; a std::string must not be built from it, so the text stays
  // empty.
  if (out.reported) out.message = error.message;
  out.line = error.line;
  out.column = error.column;
  for (int i = 0; i < variableCount(calc); ++i) {
    out.variables.emplace_back(variableName(calc, i), variableValue(calc, i));
  }
  out.spareVariable = calc.symbols.spareVariable;
  out.overflowLine = overflowLine(error.status, error.overflow);
  return out;
}

Outcome referenceOutcome(const ReferenceCalculator& calc, int result) {
  Outcome out;
  out.result = result;
  out.status = calc.status;
  out.reported = calc.reported;
  out.message = calc.message;
  out.line = calc.line;
  out.column = calc.column;
  for (int i = 0; i < calc.count; ++i) {
    out.variables.emplace_back(calc.variables[i].name, calc.variables[i].value);
  }
  out.spareVariable = calc.spareVariable;
  out.overflowLine = overflowLine(calc.status, calc.overflow);
  return out;
}

// Comparing bytes tells 0.0 from -0.0, which == would call equal. NaNs are settled first, since
// their bits may differ.
bool sameValue(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string valueText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

}  // namespace

Comparison evaluateBoth(Calculator& calc, ReferenceCalculator& reference, const char* text) {
  Comparison c;
  const int programResult = evaluateText(calc, text);
  c.program = programOutcome(calc, programResult);
  const int referenceResult = referenceEvaluate(reference, text);
  c.reference = referenceOutcome(reference, referenceResult);
  c.same = sameOutcome(c.program, c.reference);
  return c;
}

// The reference looks names up by binary search, so the variables must arrive sorted by name, and
// at most kSymbols of them fit. Its character and argument stacks are not set here because
// referenceEvaluate resets them before parsing.
void mirrorCalculator(const Calculator& calc, ReferenceCalculator& reference) {
  const ErrorState& error = errorState(calc);
  reference.count = variableCount(calc);
  for (int i = 0; i < reference.count; ++i) {
    reference.variables[i] = ReferenceVariable{variableName(calc, i), variableValue(calc, i)};
  }
  reference.spareVariable = calc.symbols.spareVariable;
  reference.status = error.status;
  reference.reported = error.message != nullptr;
  reference.message = reference.reported ? error.message : "";
  reference.line = error.line;
  reference.column = error.column;
  reference.overflow = error.overflow;
}

void clearBoth(Calculator& calc, ReferenceCalculator& reference) {
  // On the reference side the last report and the spare variable survive this, so they still count
  // in the next comparison.
  clearVariables(calc);
  referenceClear(reference);
}

bool sameOutcome(const Outcome& a, const Outcome& b) {
  if (a.result != b.result || a.status != b.status || a.reported != b.reported ||
      a.message != b.message || a.line != b.line || a.column != b.column ||
      a.overflowLine != b.overflowLine || !sameValue(a.spareVariable, b.spareVariable) ||
      a.variables.size() != b.variables.size()) {
    return false;
  }
  // The sizes are known to be equal here, so one index serves both lists. The same variables in
  // another order are a difference.
  for (std::size_t i = 0; i < a.variables.size(); ++i) {
    if (a.variables[i].first != b.variables[i].first) return false;
    if (!sameValue(a.variables[i].second, b.variables[i].second)) return false;
  }
  return true;
}

std::string describeOutcome(const Outcome& o) {
  std::string text = "result " + std::to_string(o.result) + ", status " +
                     std::to_string(static_cast<int>(o.status)) + ", message " +
                     (o.reported ? cStringLiteral(o.message) : std::string("(none)")) +
                     " at line " + std::to_string(o.line) + ", column " + std::to_string(o.column) +
                     "\n  overflow line " + cStringLiteral(o.overflowLine) + "\n  spare variable " +
                     valueText(o.spareVariable) + "\n  " + std::to_string(o.variables.size()) +
                     " variables:";
  for (const auto& [name, value] : o.variables) {
    // A name of 45 characters prints as its first 40 followed by "...(45)".
    text += " " +
            (name.size() > 40 ? name.substr(0, 40) + "...(" + std::to_string(name.size()) + ")"
                              : name) +
            "=" + valueText(value);
  }
  return text;
}

std::string cStringLiteral(const std::string& text) {
  std::string out = "\"";
  bool afterEscape = false;  // a hex escape swallows any hex digit after it
  for (const char byte : text) {
    // A negative char would be outside what isxdigit accepts and would print as more than two hex
    // digits.
    const auto c = static_cast<unsigned char>(byte);
    const bool hexDigit = std::isxdigit(c) != 0;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c >= 32 && c <= 126 && !(afterEscape && hexDigit)) {
      out += static_cast<char>(c);
    } else if (c >= 32 && c <= 126) {
      // The byte 1 followed by "ab" becomes \x01""ab: only the first letter needs the split, as
      // the flag is cleared after it.
      out += "\"\"";  // ends the escape before a hex digit
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
      afterEscape = true;
      // Skips the reset below, so the flag lasts until the next byte is written.
      continue;
    }
    afterEscape = false;
  }
  return out + "\"";
}

}  // namespace curvix
