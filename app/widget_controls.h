// The controls of a data window over Qt widgets: a QListWidget, a QLineEdit and a QPushButton,
// children of the window, whose signals reach the routing as the control notifications.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "app/data_window.h"

namespace curvix {

class WidgetControls : public DataControls {
 public:
  // `notify` receives each notification with the handle of the control that sent it;
  // `nextHandle` hands out control handles unique for the run.
  WidgetControls(QWidget* window, std::function<void(int, ControlHandle)> notify,
                 std::function<ControlHandle()> nextHandle);

  TextMetrics defaultFontMetrics() override;
  int verticalScrollBarWidth() override;
  int editBoxHeight() override;
  Size clientSize() override;

  ControlHandle createListBox(const Rect& place) override;
  ControlHandle createButton(const char* caption, const Rect& place) override;
  ControlHandle createEditBox(const Rect& place) override;
  void moveListBox(const Rect& place) override;
  void moveEditBox(const Rect& place) override;
  void setFixedFont() override;

  void insertLine(int index, const char* text) override;
  void deleteLine(int index) override;
  void setSelection(int index) override;
  int selection() override;
  int lineCount() override;
  void lineText(int index, char* buffer, int size) override;

  void setEditText(const char* text) override;
  void editText(char* buffer, int size) override;

  void setLineToolTip(int index, const char* text) override;
  void setEditToolTip(const char* text) override;

  void closeControls() override;

  QListWidget* list() const { return list_; }
  QLineEdit* edit() const { return edit_; }
  QPushButton* button() const { return button_; }

 private:
  QWidget* window_;
  std::function<void(int, ControlHandle)> notify_;
  std::function<ControlHandle()> nextHandle_;
  QPointer<QListWidget> list_;
  QPointer<QLineEdit> edit_;
  QPointer<QPushButton> button_;
};

}  // namespace curvix
