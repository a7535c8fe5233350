// The sheet-file commands of the Data menu and the questions around them: opening a file into
// both sheets, saving them, and asking before unsaved changes would be lost. A file is "in use"
// once it was opened or saved, or named on the command line; without one nothing is asked.
#pragma once

#include "app/shell.h"

namespace curvix {

// Data > Open sheets...: the file chosen replaces both sheets, and open data windows show it.
void openSheetsCommand(ShellState& shell);
// Data > Save sheets (`chooseName` false; without a file in use it asks as Save sheets as...)
// and Data > Save sheets as... (`chooseName` true). The lines of open data windows are stored
// into the sheets first, as their "u" button does. False when nothing was saved.
bool saveSheetsCommand(ShellState& shell, bool chooseName);
// Before the program ends: true when it may, that is when no file is in use, the sheets hold no
// changes that file lacks, or the user saved or discarded them.
bool maySheetsClose(ShellState& shell);
// curvix FILE: the sheets FILE holds; a FILE that does not exist yet is the file to save to.
void openSheetsAtStart(ShellState& shell, const char* path);

// Whether the sheets, with the lines of open data windows as they would be stored, differ from
// the file in use.
bool hasUnsavedChanges(const ShellState& shell);

}  // namespace curvix
