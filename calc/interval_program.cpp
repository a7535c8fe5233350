/*
 * Evaluates a compiled formula over sets by walking its postfix code once, with no jumps: both
 * branches of a conditional are computed before Select joins them. Operands travel through a
 * preallocated stack, while variables live in slots that share one index across the names, the
 * initial sets and the results. The program must therefore be compiled first, then given its
 * initial sets, then run, and only then read.
 */
#include "calc/interval_program.h"

namespace curvix {

namespace {

int arityOf(IntervalFunction f) {
  return f == IntervalFunction::Atan2 || f == IntervalFunction::Fmod ? 2 : 1;
}

// Expects one of the six comparison instructions; another op would silently come out as
// GreaterEqual through the default.
Comparison comparisonOf(IntervalOp op) {
  switch (op) {
    case IntervalOp::Equal:
      return Comparison::Equal;
    case IntervalOp::NotEqual:
      return Comparison::NotEqual;
    case IntervalOp::Less:
      return Comparison::Less;
    case IntervalOp::LessEqual:
      return Comparison::LessEqual;
    case IntervalOp::Greater:
      return Comparison::Greater;
    default:
      return Comparison::GreaterEqual;
  }
}

}  // namespace

// Linear search for an exact match. Check for -1 before passing the result to setInitial() or
// value(), which index without a bounds check.
int IntervalProgram::slotOf(std::string_view name) const {
  for (std::size_t i = 0; i < variables_.size(); ++i) {
    if (variables_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Starts by resetting the variables from the initial sets, so a second run does not build on the
// first one's results.
bool IntervalProgram::run() {
  // A plain loop: a formula has a few variables, fewer than a library copy is worth calling for.
  for (std::size_t i = 0; i < initial_.size(); ++i) values_[i] = initial_[i];
  // Passed to Divide alone; DivideStore takes the unchecked division and leaves it untouched.
  bool mayFail = false;
  // `next` is the first free place of the stack; the topmost set is next[-1]. The stack's first
  // place is never used, so that next[-1] is in it also while the stack is empty.
  ValueRange* next = stack_.data() + 1;
  for (const IntervalInstruction& instruction : code_) {
    const std::uint16_t operand = instruction.operand;
    ValueRange* const top = next - 1;
    switch (instruction.op) {
      case IntervalOp::Constant:
        *next++ = pointRange(constants_[operand]);
        break;
      case IntervalOp::Load:
        *next++ = values_[operand];
        break;
      case IntervalOp::Store:
        values_[operand] = *top;
        break;
      // The operands' orders are the calculator's: old + R, old - R, R * old, old / R.
      case IntervalOp::AddStore:
        *top = values_[operand] = add(*top, values_[operand]);
        break;
      // With 5 in the variable and 2 on top, both end up with the set for 5 - 2.
      case IntervalOp::SubtractStore:
        *top = values_[operand] = subtract(values_[operand], *top);
        break;
      case IntervalOp::MultiplyStore:
        *top = values_[operand] = multiply(*top, values_[operand]);
        break;
      case IntervalOp::DivideStore:
        *top = values_[operand] = divideUnchecked(values_[operand], *top);
        break;
      case IntervalOp::Negate:
        *top = negate(*top);
        break;
      case IntervalOp::Not:
        *top = logicalNot(*top);
        break;
      case IntervalOp::Add:
        // `top` was taken before this step, so top[0] is still the right operand and top[-1] the
        // left, where the result goes.
        --next;
        top[-1] = add(top[-1], top[0]);
        break;
      case IntervalOp::Subtract:
        --next;
        top[-1] = subtract(top[-1], top[0]);
        break;
      case IntervalOp::Multiply:
        --next;
        top[-1] = multiply(top[-1], top[0]);
        break;
      case IntervalOp::Divide:
        --next;
        top[-1] = divide(top[-1], top[0], mayFail);
        break;
      case IntervalOp::Power:
        --next;
        top[-1] = raise(top[-1], top[0]);
        break;
      case IntervalOp::Or:
        --next;
        top[-1] = logicalOr(top[-1], top[0]);
        break;
      case IntervalOp::And:
        --next;
        top[-1] = logicalAnd(top[-1], top[0]);
        break;
      case IntervalOp::Equal:
      case IntervalOp::NotEqual:
      case IntervalOp::Less:
      case IntervalOp::LessEqual:
      case IntervalOp::Greater:
      case IntervalOp::GreaterEqual:
        --next;
        top[-1] = compare(comparisonOf(instruction.op), top[-1], top[0]);
        break;
      case IntervalOp::Select:
        next -= 2;
        top[-2] = select(top[-2], top[-1], top[0]);
        break;
      case IntervalOp::Call: {
        const auto f = static_cast<IntervalFunction>(operand);
        // One argument leaves `next` in place, two lower it by one; either way next - 1 is then
        // the first argument, which the result overwrites.
        next -= arityOf(f) - 1;
        next[-1] = callFunction(f, next - 1);
        break;
      }
      case IntervalOp::Pop:
        --next;
        break;
    }
  }
  return mayFail;
}

}  // namespace curvix
