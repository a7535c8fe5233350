/*
 * Turns mouse, wheel, key and menu input into a new view, writes that view into the gdata rows and
 * replots by calling leftButtonDown. Wheel, keys, zoom, fit and a finished band go through
 * applyView, which checks the view and records one undo step. A pan bypasses it: it records the
 * sheets once, when the drag starts, then writes and plots as the mouse moves. Press, moves and
 * release share shell.drag and depend on that order.
 */
#include "app/view_commands.h"

#include <algorithm>
#include <cstdlib>

#include "plotdata/view_fit.h"

namespace curvix {

namespace {

// Shows the sheets as they now are in the open data windows, and replots when the plot window
// had a plot: after an undo or a redo, which may change any row.
void showChangedSheets(ShellState& shell) {
  if (shell.fdataEditor) refillDataWindow(*shell.fdataEditor);
  if (shell.gdataEditor) refillDataWindow(*shell.gdataEditor);
  // Either flag is enough: resizing another popup leaves viewMapped set, as the plot window's own
  // picture has not changed.
  if (shell.plot.plotted || shell.viewMapped) leftButtonDown(shell, shell.plotWindow);
}

// Writes the view into the gdata rows as one step, shows the rows, and plots it. A refused view
// changes nothing and says why.
bool applyView(ShellState& shell, const View& view) {
  const ViewRefusal refusal = checkView(view);
  if (refusal != ViewRefusal::None) {
    shell.host->noteRefusedView(refusalText(refusal));
    return false;
  }
  // The sheets are compared before and after the write, so a view that leaves the rows as they
  // were adds no undo step.
  asOneStep(shell, [&] { writeView(shell.gdata, view); });
  if (shell.gdataEditor) showSheetRows(*shell.gdataEditor, kGdataX0, kGdataY1);
  leftButtonDown(shell, shell.plotWindow);
  return true;
}

bool beyondThreshold(Point from, Point to) {
  // The larger axis distance counts, and strictly: with a threshold of 3, a move of (3, 3) is
  // still a click, while (4, 0) starts a drag.
  return std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) > kDragThreshold;
}

}  // namespace

Sheets sheetsNow(const ShellState& shell) {
  Sheets sheets;
  sheets.fdata = shell.fdata;
  sheets.gdata = shell.gdata;
  return sheets;
}

bool viewChangeAllowed(const ShellState& shell, WindowHandle window) {
  if (window != shell.plotWindow || !shell.currentSurface || shell.printing || shell.plotting ||
      !shell.viewMapped) {
    return false;
  }
  // The stored mapping holds only for the client size it was made for, so after a resize pixels
  // cannot be turned into world points until the next completed plot.
  Window* drawn = shell.host->drawingWindow(window);
  return drawn != nullptr && drawn->clientRect() == shell.viewMappedClient;
}

void buttonPressed(ShellState& shell, WindowHandle window, MouseButton button, Point at) {
  // Cleared before the check, so that a refused press cannot leave an earlier drag alive.
  shell.drag = ViewDrag{};
  if (!viewChangeAllowed(shell, window)) return;
  // Both the view and the mapping are copied, because each replot during a pan changes the sheet
  // and may change shell.plot.
  shell.drag = ViewDrag{.kind = DragKind::Pressed,
                        .button = button,
                        .from = at,
                        .to = at,
                        .start = readView(shell.gdata),
                        .pressed = shell.plot};
}

// A pan follows the mouse from the view at the press, so the world point pressed on stays under
// it; a move that comes while a plot is still being drawn is dropped, and the next one catches up.
bool draggedTo(ShellState& shell, WindowHandle window, Point at) {
  ViewDrag& drag = shell.drag;
  if (drag.kind == DragKind::None || window != shell.plotWindow) return false;
  if (drag.kind == DragKind::Pressed) {
    if (!beyondThreshold(drag.from, at)) return false;
    if (drag.button == MouseButton::Left) {
      drag.kind = DragKind::Pan;
      // The whole drag is one step: the sheets as they were before it.
      shell.history.record(sheetsNow(shell));
    } else {
      drag.kind = DragKind::Band;
    }
  }
  drag.to = at;
  // A band changes no sheet while it is dragged; buttonReleased applies it.
  if (drag.kind == DragKind::Band) return true;
  if (!viewChangeAllowed(shell, window)) return true;
  // Computed from the press rather than from the last move, so rounding does not build up and
  // dropped moves lose nothing.
  const View view = panByPixels(drag.start, drag.pressed, drag.from, at);
  if (checkView(view) != ViewRefusal::None) {
    shell.host->noteRefusedView(refusalText(checkView(view)));
    return true;
  }
  writeView(shell.gdata, view);
  if (shell.gdataEditor) showSheetRows(*shell.gdataEditor, kGdataX0, kGdataY1);
  leftButtonDown(shell, shell.plotWindow);
  return true;
}

void buttonReleased(ShellState& shell, WindowHandle window, MouseButton button, Point at) {
  // A copy, since the band is still needed after shell.drag is cleared below.
  const ViewDrag drag = shell.drag;
  if (drag.kind == DragKind::None || drag.button != button) return;
  if (drag.kind == DragKind::Pan && !(at == drag.to)) draggedTo(shell, window, at);
  shell.drag = ViewDrag{};
  if (drag.kind == DragKind::Band && viewChangeAllowed(shell, window)) {
    applyView(shell, bandView(drag.pressed, drag.from, at));
  }
}

std::optional<Rect> rubberBand(const ShellState& shell, WindowHandle window) {
  const ViewDrag& drag = shell.drag;
  if (drag.kind != DragKind::Band || window != shell.plotWindow) return std::nullopt;
  // The corners are sorted, as a band may be dragged in any direction: from (50, 40) to (20, 90)
  // gives 20, 40, 50, 90.
  return Rect{std::min(drag.from.x, drag.to.x), std::min(drag.from.y, drag.to.y),
              std::max(drag.from.x, drag.to.x), std::max(drag.from.y, drag.to.y)};
}

void wheelTurned(ShellState& shell, WindowHandle window, Point at, double notches, ZoomAxes axes) {
  // A zoom during a pan would be overwritten by the next move, which starts from the view at the
  // press.
  if (notches == 0 || !viewChangeAllowed(shell, window) || shell.drag.kind != DragKind::None) {
    return;
  }
  applyView(shell, zoomAtPixel(readView(shell.gdata), shell.plot, at, notches, axes));
}

bool viewKeyPressed(ShellState& shell, WindowHandle window, ViewKey key) {
  if (window != shell.plotWindow) return false;
  if (key == ViewKey::Cancel) {
    // Only a band can be dropped this way: it has written nothing yet, whereas a pan has already
    // changed the rows.
    if (shell.drag.kind != DragKind::Band) return false;
    shell.drag = ViewDrag{};
    return true;
  }
  if (!viewChangeAllowed(shell, window) || shell.drag.kind != DragKind::None) return false;
  const View view = readView(shell.gdata);
  switch (key) {
    case ViewKey::ZoomIn:
      applyView(shell, zoomAboutCentre(view, kZoomPerNotch));
      break;
    case ViewKey::ZoomOut:
      applyView(shell, zoomAboutCentre(view, 1 / kZoomPerNotch));
      break;
    case ViewKey::Left:
      applyView(shell, stepView(view, Step::Left));
      break;
    case ViewKey::Right:
      applyView(shell, stepView(view, Step::Right));
      break;
    case ViewKey::Up:
      applyView(shell, stepView(view, Step::Up));
      break;
    case ViewKey::Down:
      applyView(shell, stepView(view, Step::Down));
      break;
    case ViewKey::Fit:
      fitCommand(shell);
      break;
    case ViewKey::Cancel:
      break;
  }
  // The key counts as taken even when the new view was refused.
  return true;
}

void zoomCommand(ShellState& shell, double factor) {
  applyView(shell, zoomAboutCentre(readView(shell.gdata), factor));
}

void fitCommand(ShellState& shell) {
  const View view = readView(shell.gdata);
  const std::optional<View> fitted = fitToCurves(view, readInteger(shell.gdata.rows[kGdataN].value),
                                                 shell.fdata, shell.calculator);
  if (!fitted) {
    shell.host->noteRefusedView("The view stays: no graph has a finite value between x0 and x1.");
    return;
  }
  applyView(shell, *fitted);
}

void undoCommand(ShellState& shell) {
  // The history works on a copy, so the shell's sheets stay untouched when there is nothing to
  // undo. The result is assigned directly, not through asOneStep, which would record the undo
  // itself as a new change.
  Sheets sheets = sheetsNow(shell);
  if (!shell.history.undo(sheets)) return;
  shell.fdata = sheets.fdata;
  shell.gdata = sheets.gdata;
  showChangedSheets(shell);
}

void redoCommand(ShellState& shell) {
  Sheets sheets = sheetsNow(shell);
  if (!shell.history.redo(sheets)) return;
  shell.fdata = sheets.fdata;
  shell.gdata = sheets.gdata;
  showChangedSheets(shell);
}

}  // namespace curvix
