// A data window: one parameter sheet shown as a list of lines, an edit box above it in which one
// line at a time is rewritten, and a "u" button that stores every line back into the sheet. The
// synchronisation between edit box, list and sheet, and the layout that follows the window's size,
// live here, apart from the toolkit; the controls are reached through DataControls.
#pragma once

#include "calc/calculator.h"
#include "platform/draw_target.h"
#include "plotdata/param_sheet.h"

namespace curvix {

// Handles name windows and controls the way the window system's handles do: 0 is none, and a
// handle is never given to a second window, so a stale one never matches a new window.
using WindowHandle = int;
using ControlHandle = int;

// Control notifications as they reach the data window.
constexpr int kListDoubleClicked = 2;  // LBN_DBLCLK
constexpr int kEditUpdated = 0x400;    // EN_UPDATE
constexpr int kButtonClicked = 0;      // BN_CLICKED
// Enter pressed in the edit box, and on a list line. The window system sends no notification
// of its own for them, so the codes lie outside the ones it uses.
constexpr int kEditEntered = 0x7E00;
constexpr int kListEntered = 0x7E01;

// The controls of one data window: a list box, an edit box and a push button, children of the
// window, plus what the layout needs to know of the window.
class DataControls {
 public:
  virtual ~DataControls() = default;

  // Metrics of the window's own default font.
  virtual TextMetrics defaultFontMetrics() = 0;
  virtual int verticalScrollBarWidth() = 0;
  // The height an edit box needs to show a line of the fixed-pitch font whole, its frame
  // included.
  virtual int editBoxHeight() = 0;
  // The size of the window's client area.
  virtual Size clientSize() = 0;

  virtual ControlHandle createListBox(const Rect& place) = 0;
  virtual ControlHandle createButton(const char* caption, const Rect& place) = 0;
  virtual ControlHandle createEditBox(const Rect& place) = 0;
  virtual void moveListBox(const Rect& place) = 0;
  virtual void moveEditBox(const Rect& place) = 0;
  // Gives the fixed-pitch font to the list box and the edit box.
  virtual void setFixedFont() = 0;

  virtual void insertLine(int index, const char* text) = 0;
  virtual void deleteLine(int index) = 0;
  virtual void setSelection(int index) = 0;
  // The selected line, -1 when none is.
  virtual int selection() = 0;
  virtual int lineCount() = 0;
  // Copies line `index` into buffer, cut to size - 1 characters and zero-terminated.
  virtual void lineText(int index, char* buffer, int size) = 0;

  virtual void setEditText(const char* text) = 0;
  // Copies the edit text into buffer, cut to size - 1 characters and zero-terminated.
  virtual void editText(char* buffer, int size) = 0;

  // The hint shown over list line `index` and over the edit box; an empty text shows none.
  virtual void setLineToolTip(int index, const char* text) = 0;
  virtual void setEditToolTip(const char* text) = 0;

  // Closes the list box, the edit box and the button, in that order.
  virtual void closeControls() = 0;
};

// Where the three controls go, in client coordinates.
struct DataLayout {
  Rect listBox;
  Rect button;
  Rect editBox;
};

// Which sheet a window shows. Only fdata's lines are read by the calculator, so only they get
// hints.
enum class SheetKind { Fdata, Gdata };

constexpr int kDataTextSize = 120;
// The edit text is read with room for 118 characters: one less than a sheet line holds.
constexpr int kEditReadSize = 119;
constexpr int kCaptionSize = 40;

struct DataWindow {
  WindowHandle window = 0;
  ControlHandle listBox = 0;
  ControlHandle editBox = 0;
  ControlHandle updateButton = 0;
  ParamSheet* sheet = nullptr;        // not owned: the shell's sheets outlive every window
  SheetKind kind = SheetKind::Gdata;  // set with `sheet`
  Calculator* lineCheck = nullptr;    // not owned: the shell's, which the hints are checked on
  DataControls* controls = nullptr;   // owned by the window
  TextMetrics textMetrics{};
  // The layout made for the sheet's lines: the smallest the controls get as they follow the
  // window's size.
  DataLayout smallest{};
  char text[kDataTextSize] = "dummy";
  char buttonCaption[kCaptionSize] = "u";
  // The controls exist and show the sheet; cleared while a load of the edit box must not be
  // taken for typing.
  bool open = false;
  int selectedIndex = 0;
};

// Where the three controls go, from the window's font metrics and the sheet's line lengths. An
// edit box that needs more than a line's height for its font (`editHeight`) grows about its line,
// and the button and the list move down as far as it would reach into the button.
DataLayout dataWindowLayout(const ParamSheet& sheet, TextMetrics metrics, int scrollBarWidth,
                            int editHeight);
// The layout for a client area of `client`: the list reaches as near to the right and bottom edges
// as it is to the left one, and the edit box as near to the right; neither gets smaller than in
// `smallest`. The button keeps its place.
DataLayout fitDataLayout(const DataLayout& smallest, Size client);

// A record for a freshly created data window, before any control exists.
DataWindow newDataWindow(WindowHandle window, DataControls& controls);
// Creates the controls, fitted to the window's client area, fills the list and loads line 0 into
// the edit box; nothing when open. The hints of fdata lines are checked on `lineCheck`.
void buildDataWindow(DataWindow& data, ParamSheet& sheet, SheetKind kind, Calculator& lineCheck);
void fillListFromSheet(const ParamSheet& sheet, DataControls& list);
void writeListToSheet(DataControls& list, ParamSheet& sheet);

// The window's client area changed size: the list and the edit box follow it (fitDataLayout).
// Nothing when the window is not open.
void fitDataWindow(DataWindow& data);

// Shows the sheet anew after it was replaced as a whole: the list refilled, line 0 selected and
// loaded into the edit box, as when the window was built. Nothing when the window is not open.
void refillDataWindow(DataWindow& data);
// Shows rows `first` to `last` of the sheet anew after only they changed: their list lines are
// rewritten, the selection and the edit box stay as they are. Nothing when the window is not open.
void showSheetRows(DataWindow& data, int first, int last);
// The calculator's objection to each line the calculator reads (of an fdata window only) as the
// hint over that line, and the selected line's over the edit box.
void showLineChecks(DataWindow& data);

// A control notification; false when `control` is none of this window's controls.
bool dataWindowNotify(DataWindow& data, int notification, ControlHandle control);
// The window is being destroyed: the lines go back into the sheet and the controls are closed.
void closeDataWindow(DataWindow& data);

}  // namespace curvix
