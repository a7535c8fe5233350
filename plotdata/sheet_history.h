// Undo and redo over the two sheets: every change of either sheet is one step, kept as the
// sheets as they were before it, so that a step back restores them byte for byte.
#pragma once

#include <deque>

#include "plotdata/param_sheet.h"

namespace curvix {

class SheetHistory {
 public:
  // The oldest steps are dropped beyond this; two sheets are about 8 KB, so the whole history
  // stays under 2 MB.
  static constexpr int kMaxSteps = 200;

  // A change was made to `sheets`; `before` is what they held until then. The steps undone
  // so far can no longer be redone.
  void record(const Sheets& before);
  // Records a step only when the sheets differ from `before` in what they hold.
  void recordIfChanged(const Sheets& before, const Sheets& after);
  // Steps back, or forward again, swapping the sheets with the step's; false with none to take.
  bool undo(Sheets& sheets);
  bool redo(Sheets& sheets);
  bool canUndo() const { return !undone_.empty(); }
  bool canRedo() const { return !redone_.empty(); }
  void clear();

 private:
  std::deque<Sheets> undone_;  // newest last
  std::deque<Sheets> redone_;
};

}  // namespace curvix
