#include "app/data_window.h"

#include <algorithm>
#include <cstring>

#include "plotdata/formula_check.h"

namespace curvix {

namespace {

// The header row's count, kept within the rows the sheet has room for.
int listedRows(const ParamSheet& sheet) {
  int rows = dataRowCount(sheet);
  if (rows > sheet.rowCapacity - 1) rows = sheet.rowCapacity - 1;
  return rows < 0 ? 0 : rows;
}

Rect place(int x, int y, int width, int height) {
  return Rect{x, y, x + width, y + height};
}

void copyText(char* target, int size, const char* source) {
  std::strncpy(target, source, size - 1);
  target[size - 1] = '\0';
}

}  // namespace

DataLayout dataWindowLayout(const ParamSheet& sheet, TextMetrics metrics, int scrollBarWidth,
                            int editHeight) {
  int longest = static_cast<int>(std::strlen(sheet.rows[kHeaderRow].line));
  const int rows = listedRows(sheet);
  for (int i = 1; i <= rows; ++i) {
    const int length = static_cast<int>(std::strlen(sheet.rows[i].line));
    if (length > longest) longest = length;
  }
  const int cw = metrics.averageCharWidth;
  const int h = metrics.height;
  const int width = scrollBarWidth + cw * longest;
  // Edit box at half a line, the button at about 1.9 lines, the list at 3 lines.
  DataLayout layout;
  layout.listBox = place(cw, 3 * h, width, h * (rows + 1));
  layout.button = place(cw, 3 * h - static_cast<int>(1.1 * h), 2 * cw, h);
  layout.editBox = place(cw, 3 * h - static_cast<int>(2.5 * h), width, h);
  if (editHeight <= h) return layout;

  // A line of the edit box's font with the box's frame around it is taller than a line of the
  // window's font: the box grows by half the difference upward (no higher than the top) and the
  // rest downward.
  Rect& edit = layout.editBox;
  edit.top = std::max(0, edit.top - (editHeight - h) / 2);
  edit.bottom = edit.top + editHeight;
  const int overlap = edit.bottom - layout.button.top;
  if (overlap > 0) {
    for (Rect* below : {&layout.button, &layout.listBox}) {
      below->top += overlap;
      below->bottom += overlap;
    }
  }
  return layout;
}

DataLayout fitDataLayout(const DataLayout& smallest, Size client) {
  const int margin = smallest.listBox.left;
  const int right = client.width - margin;
  DataLayout layout = smallest;
  layout.listBox.right = std::max(smallest.listBox.right, right);
  layout.listBox.bottom = std::max(smallest.listBox.bottom, client.height - margin);
  layout.editBox.right = std::max(smallest.editBox.right, right);
  return layout;
}

DataWindow newDataWindow(WindowHandle window, DataControls& controls) {
  DataWindow data;
  data.window = window;
  data.controls = &controls;
  data.textMetrics = controls.defaultFontMetrics();
  return data;
}

void buildDataWindow(DataWindow& data, ParamSheet& sheet, SheetKind kind, Calculator& lineCheck) {
  if (data.open) return;
  DataControls& controls = *data.controls;
  data.sheet = &sheet;
  data.kind = kind;
  data.lineCheck = &lineCheck;
  data.smallest = dataWindowLayout(sheet, data.textMetrics, controls.verticalScrollBarWidth(),
                                   controls.editBoxHeight());
  const DataLayout layout = fitDataLayout(data.smallest, controls.clientSize());
  data.listBox = controls.createListBox(layout.listBox);
  data.updateButton = controls.createButton(data.buttonCaption, layout.button);
  data.editBox = controls.createEditBox(layout.editBox);
  controls.setFixedFont();
  fillListFromSheet(sheet, controls);

  data.selectedIndex = 0;
  controls.setSelection(0);
  controls.lineText(0, data.text, kDataTextSize);
  controls.setEditText(data.text);
  data.open = true;
  showLineChecks(data);
}

void fitDataWindow(DataWindow& data) {
  if (!data.open) return;
  DataControls& controls = *data.controls;
  const DataLayout layout = fitDataLayout(data.smallest, controls.clientSize());
  controls.moveListBox(layout.listBox);
  controls.moveEditBox(layout.editBox);
}

void refillDataWindow(DataWindow& data) {
  if (!data.open) return;
  DataControls& controls = *data.controls;
  for (int i = controls.lineCount() - 1; i >= 0; --i) controls.deleteLine(i);
  fillListFromSheet(*data.sheet, controls);
  data.selectedIndex = 0;
  controls.setSelection(0);
  controls.lineText(0, data.text, kDataTextSize);
  // As while building: loading the edit box must not write its text back over line 0.
  data.open = false;
  controls.setEditText(data.text);
  data.open = true;
  showLineChecks(data);
}

void showLineChecks(DataWindow& data) {
  if (data.kind != SheetKind::Fdata) return;
  DataControls& controls = *data.controls;
  const int count = controls.lineCount();
  char line[kDataTextSize];
  // nf as it stands in the list, read the way the sheet will read it once stored.
  int nf = 0;
  if (kFdataNf - 1 < count) {
    SheetRow row = data.sheet->rows[kFdataNf];
    controls.lineText(kFdataNf - 1, line, kDataTextSize);
    setRowLine(row, line);
    nf = readInteger(row.value);
  }
  char note[kNoteSize];
  for (int i = 0; i < count && i + 1 < data.sheet->rowCapacity; ++i) {
    note[0] = '\0';
    if (isCheckedRow(i + 1, nf)) {
      controls.lineText(i, line, kDataTextSize);
      checkSheetLine(*data.lineCheck, line, note);
    }
    controls.setLineToolTip(i, note);
    if (i == data.selectedIndex) controls.setEditToolTip(note);
  }
}

void fillListFromSheet(const ParamSheet& sheet, DataControls& list) {
  const int rows = listedRows(sheet);
  char buffer[kDataTextSize];
  for (int i = 1; i <= rows; ++i) {
    copyText(buffer, kDataTextSize, sheet.rows[i].line);
    list.insertLine(i - 1, buffer);
  }
}

void showSheetRows(DataWindow& data, int first, int last) {
  if (!data.open) return;
  DataControls& controls = *data.controls;
  const int rows = std::min(last, listedRows(*data.sheet));
  const int selected = controls.selection();
  char buffer[kDataTextSize];
  for (int row = first; row <= rows; ++row) {
    copyText(buffer, kDataTextSize, data.sheet->rows[row].line);
    controls.deleteLine(row - 1);
    controls.insertLine(row - 1, buffer);
  }
  if (selected >= 0) controls.setSelection(selected);
}

void writeListToSheet(DataControls& list, ParamSheet& sheet) {
  int count = list.lineCount();
  // The list always holds one line per data row; the bound only keeps a stray line out.
  if (count > sheet.rowCapacity - 1) count = sheet.rowCapacity - 1;
  char buffer[kDataTextSize];
  for (int i = 0; i < count; ++i) {
    list.lineText(i, buffer, kDataTextSize);
    setRowLine(sheet.rows[i + 1], buffer);
  }
}

bool dataWindowNotify(DataWindow& data, int notification, ControlHandle control) {
  if (control == 0) return false;
  DataControls& controls = *data.controls;
  if (control == data.listBox) {
    if (notification != kListDoubleClicked && notification != kListEntered) return true;
    const int selected = controls.selection();
    // A double-click always selects a line, and Enter comes on the current one; without one the
    // edit box keeps its line.
    if (selected < 0 || selected >= controls.lineCount()) return true;
    data.selectedIndex = selected;
    controls.lineText(selected, data.text, kDataTextSize);
    controls.setEditText(data.text);
    showLineChecks(data);
    return true;
  }
  if (control == data.editBox) {
    // Setting the edit text while the list is being built reports a change as well.
    if (!data.open) return true;
    if (notification == kEditEntered) {
      writeListToSheet(controls, *data.sheet);
      return true;
    }
    if (notification != kEditUpdated) return true;
    controls.editText(data.text, kEditReadSize);
    controls.insertLine(data.selectedIndex, data.text);
    controls.deleteLine(data.selectedIndex + 1);
    controls.setSelection(data.selectedIndex);
    showLineChecks(data);
    return true;
  }
  if (control == data.updateButton) {
    if (notification == kButtonClicked && data.sheet != nullptr) {
      writeListToSheet(controls, *data.sheet);
    }
    return true;
  }
  return false;
}

void closeDataWindow(DataWindow& data) {
  if (!data.open) return;
  writeListToSheet(*data.controls, *data.sheet);
  data.controls->closeControls();
  data.open = false;
  data.selectedIndex = 0;
}

}  // namespace curvix
