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

// A message that quotes what it is about (a line of a file, a name) with the part from its first
// to its last double quote made one piece that a box's word wrap cannot cut apart: its blanks and
// tabs become no-break spaces, and a word joiner (which shows as nothing) goes wherever else a line
// may break, as after a hyphen, a slash or a bar. A text with fewer than two quotes stays as it is.
QString keepQuoteWhole(const QString& text);
// A note whose quoted part stays whole (keepQuoteWhole).
void showQuotingNote(QWidget* owner, const char* text, const char* caption);

// A box with one OK button whose text has tab-separated columns: each line becomes a row of a
// table, the part before the first tab in the first column, so the columns line up.
void showColumnBox(QWidget* owner, const char* text, const char* caption);
QString columnTextHtml(const char* text);

}  // namespace curvix
