#include "plotdata/interval_graph.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "calc/calculator.h"
#include "calc/interval_program.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/line_comment.h"
#include "plotdata/sampled_x.h"

namespace curvix {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// A sheet line as the sampler writes it into its text: at most the 119 characters the field
// holds, and a newline after a line that holds "//".
std::string textLine(const SheetRow& row) {
  std::string line(row.line, strnlen(row.line, kLineCapacity - 1));
  if (holdsLineComment(line.data(), line.size())) line += '\n';
  return line;
}

// The readings of the latest ends (sampledX): the halves of an interval share its middle, and
// their other ends are its own, so most ends were read a moment before. A slot keeps the bits
// of a finite x; it starts with a NaN's, which no x that is read has.
class ReadingCache {
 public:
  double read(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto slot = static_cast<std::size_t>((bits * 0x9e3779b97f4a7c15u) >> (64 - kSlotBits));
    if (keys_[slot] != bits) {
      keys_[slot] = bits;
      values_[slot] = sampledX(x);
    }
    return values_[slot];
  }

 private:
  static constexpr int kSlotBits = 4;
  std::array<std::uint64_t, 1 << kSlotBits> keys_ = filled(0x7ff8000000000001u);
  std::array<double, 1 << kSlotBits> values_ = {};
  static constexpr std::array<std::uint64_t, 1 << kSlotBits> filled(std::uint64_t key) {
    std::array<std::uint64_t, 1 << kSlotBits> keys{};
    keys.fill(key);
    return keys;
  }
};

// The set of the x the calculator reads for the plotted x in [lo, hi]. Below 2^52 the reading
// is exact and monotone (sampled_x.h), so the ends' readings bound it. An end at or past 2^52
// moves out by the slack of the larger x's reading, and so does the limit itself where the
// interval reaches across it, for the x just past the limit.
ValueRange readX(Interval x, ReadingCache& cache) {
  constexpr double kLimit = kSampledXExactLimit;
  auto outward = [](double v, double direction) {
    return v + direction * kLargeXSlack * std::fabs(v);
  };
  double lo = std::fabs(x.lo) < kLimit ? cache.read(x.lo) : stepDown(outward(x.lo, -1.0), 1);
  double hi = std::fabs(x.hi) < kLimit ? cache.read(x.hi) : stepUp(outward(x.hi, 1.0), 1);
  if (x.lo < kLimit && x.hi >= kLimit) lo = lesser(lo, stepDown(outward(kLimit, -1.0), 1));
  if (x.hi > -kLimit && x.lo <= -kLimit) hi = greater(hi, stepUp(outward(-kLimit, 1.0), 1));
  return ValueRange{lo, hi, false};
}

class CompiledGraph final : public IntervalGraph {
 public:
  Enclosure evaluate(Interval x) override;
  std::int64_t evaluations() const override { return evaluations_; }

  IntervalProgram program;
  int xSlot = -1;       // -1: the formula does not read x before it assigns it
  int resultSlot = -1;  // the graph's variable, yk
  ReadingCache readings;
  std::int64_t evaluations_ = 0;
};

Enclosure CompiledGraph::evaluate(Interval x) {
  ++evaluations_;
  constexpr Interval kNoValue{kInfinity, -kInfinity};
  // The sampler yields nothing for an x that is not finite.
  if (!(std::isfinite(x.lo) && std::isfinite(x.hi))) return Enclosure{kNoValue, true};
  if (x.lo > x.hi) return Enclosure{kNoValue, false};
  if (xSlot >= 0) program.setInitial(xSlot, readX(x, readings));
  const bool mayFail = program.run();
  const ValueRange& y = program.value(resultSlot);
  Enclosure enclosure;
  enclosure.partlyUndefined = mayFail || y.nan || y.lo == -kInfinity || y.hi == kInfinity;
  const double lo = greater(y.lo, -kLargest);
  const double hi = lesser(y.hi, kLargest);
  enclosure.y = lo <= hi ? Interval{lo, hi} : kNoValue;
  return enclosure;
}

// Where the calculator's run of the whole text is tried to make sure it takes it: a text it
// stops at a syntax error, a stack overflow or a limit of its tables stops there at every x
// (the text and the path through it are the same), unless a "Divide by Zero" comes first. Some
// x of these without one shows that nothing else stops it.
constexpr double kTrialX[] = {0.5, 1.25, -0.75, 3.0, -2.5, 0.0, 7.125, 0.3125};

bool calculatorTakes(Calculator& calc, const ParamSheet& fdata, int graphIndex) {
  char text[kStatementCapacity];
  for (double x : kTrialX) {
    const int length = composeStatement(text, fdata, 5, graphIndex, x);
    clearVariables(calc);
    if (evaluateText(calc, text, length) == 0) return true;
    const ErrorState& error = errorState(calc);
    if (error.status != ParseStatus::SemanticError || error.message == nullptr ||
        std::strcmp(error.message, "Divide by Zero") != 0) {
      return false;
    }
  }
  return false;
}

}  // namespace

// The statement text of a sample is "x = ...,", the parameter lines a to e and the formula line.
// The parameter lines must not name x, nor read a variable before they assign it: then they
// give the same values at every sample, which the calculator computes here once. The formula
// line then reads nothing but x and those values before it assigns a variable itself; and the
// graph's value is that of the variable whose name sorts last, which must be yk.
std::unique_ptr<IntervalGraph> IntervalGraph::compile(const ParamSheet& fdata, int graphIndex) {
  if (graphIndex < 1 || graphIndex > 5) return nullptr;
  std::string parameters;
  for (int row = kFdataA; row <= kFdataE; ++row) parameters += textLine(fdata.rows[row]) + ",";
  const std::string formula = textLine(fdata.rows[kFdataY1 + graphIndex - 1]);

  IntervalProgram parameterProgram;
  if (parameterProgram.compile(parameters.c_str()) != CompileOutcome::Compiled) return nullptr;
  std::map<std::string, double> values;  // the variables the parameter lines set
  for (int slot = 0; slot < parameterProgram.variableCount(); ++slot) {
    const ProgramVariable& variable = parameterProgram.variable(slot);
    if (variable.readFirst || variable.name == "x") return nullptr;
  }
  const auto calc = std::make_unique<Calculator>();
  if (evaluateText(*calc, parameters.c_str()) != 0) return nullptr;
  for (int i = 0; i < variableCount(*calc); ++i)
    values[variableName(*calc, i)] = variableValue(*calc, i);

  auto graph = std::make_unique<CompiledGraph>();
  IntervalProgram& program = graph->program;
  if (program.compile(formula.c_str()) != CompileOutcome::Compiled) return nullptr;
  // The names in the table after a sample: x, the parameter lines' and the formula's.
  std::string last = "x";
  if (!values.empty() && values.rbegin()->first > last) last = values.rbegin()->first;
  int names = 1 + static_cast<int>(values.size());
  for (int slot = 0; slot < program.variableCount(); ++slot) {
    const ProgramVariable& variable = program.variable(slot);
    if (variable.name > last) last = variable.name;
    const bool known = variable.name == "x" || values.count(variable.name) != 0;
    if (!known) ++names;
    if (!variable.readFirst) continue;
    if (variable.name == "x") {
      graph->xSlot = slot;
    } else if (known) {
      program.setInitial(slot, pointRange(values[variable.name]));
    } else {
      return nullptr;
    }
  }
  const std::string graphName = "y" + std::to_string(graphIndex);
  graph->resultSlot = program.slotOf(graphName);
  if (last != graphName || graph->resultSlot < 0 || names > kSymbolCapacity) return nullptr;
  if (!calculatorTakes(*calc, fdata, graphIndex)) return nullptr;
  return graph;
}

}  // namespace curvix
