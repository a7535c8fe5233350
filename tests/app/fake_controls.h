// A control set without a window system for the data-window and routing tests: the list and the
// edit box are plain strings, and every control call is counted or kept.
#pragma once

#include <string>
#include <vector>

#include "app/data_window.h"

namespace curvix {

// Code under test drives the overrides, while a test sets the public fields beforehand or reads
// them afterwards. Measurements are answered straight from fields, so changing one alters what the
// next query returns. The list lines, selection and edit text are shared between the calls that
// set them and those that read them back. Inserting or deleting a line moves neither the selection
// nor the stored tips.
class FakeControls : public DataControls {
 public:
  // Handles count up in order of creation: from 100, the first three controls get 100, 101 and
  // 102.
  explicit FakeControls(int firstHandle = 100) : nextHandle(firstHandle) {}

  TextMetrics defaultFontMetrics() override { return metrics; }
  int verticalScrollBarWidth() override { return scrollBar; }
  int editBoxHeight() override { return editHeight; }
  Size clientSize() override { return client; }

  ControlHandle createListBox(const Rect& place) override {
    listPlace = place;
    return list = nextHandle++;
  }
  ControlHandle createButton(const char* caption, const Rect& place) override {
    buttonCaption = caption;
    buttonPlace = place;
    return button = nextHandle++;
  }
  ControlHandle createEditBox(const Rect& place) override {
    editPlace = place;
    return edit = nextHandle++;
  }
  void moveListBox(const Rect& place) override { listPlace = place; }
  void moveEditBox(const Rect& place) override { editPlace = place; }
  void setFixedFont() override { fixedFont = true; }

  void insertLine(int index, const char* text) override {
    // The index must lie from 0 to the line count; the count itself appends.
    lines.insert(lines.begin() + index, text);
  }
  void deleteLine(int index) override {
    // An index outside the list, such as -1, is ignored.
    if (index >= 0 && index < static_cast<int>(lines.size())) lines.erase(lines.begin() + index);
  }
  void setSelection(int index) override { selected = index; }
  int selection() override { return selected; }
  int lineCount() override { return static_cast<int>(lines.size()); }
  // A bad index throws from at().
  void lineText(int index, char* buffer, int size) override { copy(lines.at(index), buffer, size); }

  void setEditText(const char* text) override { editContents = text; }
  void editText(char* buffer, int size) override { copy(editContents, buffer, size); }
  void setLineToolTip(int index, const char* text) override {
    // Skipped lines get empty tips: index 3 on an empty vector makes four entries.
    if (index >= static_cast<int>(lineTips.size())) lineTips.resize(index + 1);
    lineTips[index] = text;
  }
  void setEditToolTip(const char* text) override { editTip = text; }
  void closeControls() override { ++closed; }

  TextMetrics metrics{7, 16};
  int scrollBar = 17;
  int editHeight = 16;    // no more than a line of the metrics
  Size client{200, 200};  // as a popup opens
  std::vector<std::string> lines;
  std::string editContents;
  std::vector<std::string> lineTips;  // by list line, as last set
  std::string editTip;
  std::string buttonCaption;
  Rect listPlace{}, buttonPlace{}, editPlace{};
  ControlHandle list = 0, button = 0, edit = 0;
  int selected = -1;
  bool fixedFont = false;
  int closed = 0;

 private:
  static void copy(const std::string& text, char* buffer, int size) {
    // The size includes the terminator and must be at least 1: "abcdef" with size 4 gives "abc".
    const std::string cut = text.substr(0, size - 1);
    cut.copy(buffer, cut.size());
    // std::string::copy writes no terminator itself.
    buffer[cut.size()] = '\0';
  }
  int nextHandle;
};

}  // namespace curvix
