// The view of the plot window explored with the mouse, the keys and the menu: wheel zooms, left
// drags that pan, right drags that draw a rubber band, zoom and fit commands, and the undo and
// redo of every change of the sheets. Each view change is written into the gdata rows, shown in
// an open gdata window and drawn as a full plot, as a click would draw it.
#pragma once

#include <optional>

#include "app/shell.h"
#include "render/view_change.h"

namespace curvix {

// Moves of no more than this many pixels from a press leave it a click.
constexpr int kDragThreshold = 3;

// Whether the window is the plot window with a completed plot that a view change can work on.
bool viewChangeAllowed(const ShellState& shell, WindowHandle window);

// A press in a popup, after what a press does already (a left press plots).
void buttonPressed(ShellState& shell, WindowHandle window, MouseButton button, Point at);
// A move with a button held; true when it moved a pan or a band, whose window then repaints.
bool draggedTo(ShellState& shell, WindowHandle window, Point at);
void buttonReleased(ShellState& shell, WindowHandle window, MouseButton button, Point at);
// The rubber band being dragged in the window, in its client pixels.
std::optional<Rect> rubberBand(const ShellState& shell, WindowHandle window);

void wheelTurned(ShellState& shell, WindowHandle window, Point at, double notches, ZoomAxes axes);

enum class ViewKey { ZoomIn, ZoomOut, Left, Right, Up, Down, Fit, Cancel };
// A key in a popup; false when it is not one the plot window takes.
bool viewKeyPressed(ShellState& shell, WindowHandle window, ViewKey key);

// Plot > Zoom in, Zoom out and Fit to curves, and Data > Undo and Redo.
void zoomCommand(ShellState& shell, double factor);
void fitCommand(ShellState& shell);
void undoCommand(ShellState& shell);
void redoCommand(ShellState& shell);

// The sheets as they are now, to tell afterwards whether something changed them.
Sheets sheetsNow(const ShellState& shell);
// Records the change `action` makes to the sheets, if it makes one, as one step.
template <class Action>
void asOneStep(ShellState& shell, Action action) {
  const Sheets before = sheetsNow(shell);
  action();
  shell.history.recordIfChanged(before, sheetsNow(shell));
}

}  // namespace curvix
