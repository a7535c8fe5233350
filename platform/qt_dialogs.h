// The program's modal message boxes over Qt: owned by a window and modal to it alone, so that
// the other windows keep receiving input. Tests install a hook that answers each box instead of
// the user.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

namespace curvix {

// The hook receives every box fully built, instead of its being shown, and returns the button
// that was "pressed".
using MessageBoxHook = std::function<QMessageBox::StandardButton(QMessageBox& box)>;
// An empty hook shows the boxes again.
void setMessageBoxHook(MessageBoxHook hook);

// Shows the box modal to its parent, or hands it to the hook.
QMessageBox::StandardButton runMessageBox(QMessageBox& box);

bool askYesNo(QWidget* owner, const char* text, const char* caption);
void showNote(QWidget* owner, const char* text, const char* caption);

// A box with one OK button whose text has tab-separated columns: each line becomes a row of a
// table, the part before the first tab in the first column, so the columns line up.
void showColumnBox(QWidget* owner, const char* text, const char* caption);
QString columnTextHtml(const char* text);

}  // namespace curvix
