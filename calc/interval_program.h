// A statement text of the formula language parsed once into a program that evaluates it over
// sets of values (interval.h) instead of single numbers: the interval evaluator. Running the
// program once yields, for every variable, a set that holds the value the calculator would leave
// in it for any values of the inputs within their sets, and tells whether the calculator may fail
// ("Divide by Zero") for some of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/interval.h"
#include "calc/interval_builtins.h"

namespace curvix {

// Why a text has no program. The calculator reports the first two kinds as well; the others are
// texts it may take that the program does not.
enum class CompileOutcome : std::uint8_t {
  Compiled,
  SyntaxError,         // the text does not follow the grammar
  UnknownFunction,     // a call of a name that is none of the sixteen functions
  WrongArgumentCount,  // a call with too few or too many arguments
  TooDeep,             // nesting beyond kMaxIntervalNesting
  TooLarge,            // more constants or variables than an instruction can name
};

// Grammar rules nested deeper than this are refused (a pair of parentheses takes five: expression,
// conditional, operand levels, factor, primary); the calculator's stack of 37 entries stops far
// shallower texts, so no text it accepts is refused for it.
constexpr int kMaxIntervalNesting = 1000;

// The program is postfix code on a stack of sets, one instruction per action of the grammar, in
// the order the calculator runs them:
//   Constant    push constants[operand]
//   Load        push the variable in slot `operand`
//   Store       set the variable to the top (which stays)
//   AddStore .. set the variable to the compound assignment of its value and the top, whose
//               value replaces the top
//   Call        apply function `operand` to its arity's topmost sets
//   Select      c, m, l -> c ? m : l
//   Pop         drop the top: the value of a statement
enum class IntervalOp : std::uint8_t {
  Constant,
  Load,
  Store,
  AddStore,
  SubtractStore,
  MultiplyStore,
  DivideStore,
  Negate,
  Not,
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  Or,
  And,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Select,
  Call,
  Pop,
};

struct IntervalInstruction {
  IntervalOp op;
  std::uint16_t operand;
};

struct ProgramVariable {
  std::string name;
  // The text reads the value the variable had before it, which it does not set itself: an input
  // (or, in a plotted formula, state left by the sample before).
  bool readFirst = false;
};

class IntervalProgram {
 public:
  // Parses `text` (NUL-terminated) into this program, replacing what it held. Every variable
  // starts as 0, as on a freshly emptied table.
  CompileOutcome compile(const char* text);

  // The variables the text names, by slot; slotOf is -1 for a name the text does not use.
  int variableCount() const { return static_cast<int>(variables_.size()); }
  const ProgramVariable& variable(int slot) const {
    return variables_[static_cast<std::size_t>(slot)];
  }
  int slotOf(std::string_view name) const;

  // The set a variable holds when the text starts; only those read first make a difference.
  void setInitial(int slot, const ValueRange& value) {
    initial_[static_cast<std::size_t>(slot)] = value;
  }

  // Runs the text over the initial sets. Yields true when the calculator may fail for some of
  // their members; the sets then hold what the members without a failure give.
  bool run();
  // What a variable holds after run().
  const ValueRange& value(int slot) const { return values_[static_cast<std::size_t>(slot)]; }

  // The program, for the tests.
  const std::vector<IntervalInstruction>& code() const { return code_; }

 private:
  friend class IntervalCompiler;

  std::vector<IntervalInstruction> code_;
  std::vector<double> constants_;
  std::vector<ProgramVariable> variables_;
  std::vector<ValueRange> initial_;
  std::vector<ValueRange> values_;
  // Room for the deepest stack the code reaches, so that run() never allocates.
  std::vector<ValueRange> stack_;
};

}  // namespace curvix
