/*
 * Keeps two bounded stacks of sheet copies; stepping either way moves the current sheets onto one
 * and takes the newest from the other.
 */
#include "plotdata/sheet_history.h"

#include "plotdata/sheet_file.h"

namespace curvix {

namespace {

void push(std::deque<Sheets>& steps, const Sheets& sheets) {
  steps.push_back(sheets);
  // The 201st entry pushes out the oldest, leaving 200.
  if (steps.size() > static_cast<std::size_t>(SheetHistory::kMaxSteps)) steps.pop_front();
}

bool take(std::deque<Sheets>& from, std::deque<Sheets>& to, Sheets& sheets) {
  if (from.empty()) return false;
  // Saved before the next line overwrites them, so the opposite step can restore them.
  push(to, sheets);
  sheets = from.back();
  from.pop_back();
  return true;
}

}  // namespace

void SheetHistory::record(const Sheets& before) {
  push(undone_, before);
  redone_.clear();
}

void SheetHistory::recordIfChanged(const Sheets& before, const Sheets& after) {
  // Returning here also keeps the redo steps, which record would clear.
  if (sameSheet(before.fdata, after.fdata) && sameSheet(before.gdata, after.gdata)) return;
  record(before);
}

bool SheetHistory::undo(Sheets& sheets) {
  return take(undone_, redone_, sheets);
}

bool SheetHistory::redo(Sheets& sheets) {
  return take(redone_, undone_, sheets);
}

void SheetHistory::clear() {
  undone_.clear();
  redone_.clear();
}

}  // namespace curvix
