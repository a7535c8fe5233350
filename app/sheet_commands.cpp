#include "app/sheet_commands.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "plotdata/sheet_file.h"

namespace curvix {

namespace {

// The lines of an open data window go into `sheet` as its "u" button would store them.
void storeListInto(const std::unique_ptr<DataWindow>& editor, ParamSheet& sheet) {
  if (editor && editor->open) writeListToSheet(*editor->controls, sheet);
}

void fileInUse(ShellState& shell, const std::string& path) {
  shell.sheetFile = path;
  shell.savedFdata = shell.fdata;
  shell.savedGdata = shell.gdata;
}

bool saveTo(ShellState& shell, const std::string& path) {
  storeListInto(shell.fdataEditor, shell.fdata);
  storeListInto(shell.gdataEditor, shell.gdata);
  std::string error;
  if (!writeFileAtomically(path.c_str(), formatSheetFile(shell.fdata, shell.gdata), error)) {
    shell.host->showMessage(("Cannot save the sheets: " + error).c_str());
    return false;
  }
  fileInUse(shell, path);
  return true;
}

void takeSheets(ShellState& shell, const ParamSheet& fdata, const ParamSheet& gdata,
                const std::string& path) {
  shell.fdata = fdata;
  shell.gdata = gdata;
  if (shell.fdataEditor) refillDataWindow(*shell.fdataEditor);
  if (shell.gdataEditor) refillDataWindow(*shell.gdataEditor);
  fileInUse(shell, path);
}

}  // namespace

bool hasUnsavedChanges(const ShellState& shell) {
  ParamSheet fdata = shell.fdata;
  ParamSheet gdata = shell.gdata;
  storeListInto(shell.fdataEditor, fdata);
  storeListInto(shell.gdataEditor, gdata);
  return !sameSheet(fdata, shell.savedFdata) || !sameSheet(gdata, shell.savedGdata);
}

namespace {

// How the sheets of the file in use were let go.
enum class Closing { Unchanged, Saved, Discarded, Cancelled };

Closing closeSheets(ShellState& shell) {
  if (shell.sheetFile.empty() || !hasUnsavedChanges(shell)) return Closing::Unchanged;
  switch (shell.host->askSaveChanges(shell.sheetFile.c_str())) {
    case SaveAnswer::Save:
      return saveTo(shell, shell.sheetFile) ? Closing::Saved : Closing::Cancelled;
    case SaveAnswer::Discard:
      return Closing::Discarded;
    case SaveAnswer::Cancel:
      return Closing::Cancelled;
  }
  return Closing::Cancelled;
}

// Whether both paths name one file, through links or other spellings of the path.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

bool maySheetsClose(ShellState& shell) {
  return closeSheets(shell) != Closing::Cancelled;
}

// The file is read once, before anything is asked, so a file that cannot be opened changes
// nothing. Save at the question may rewrite that very file; it then holds the sheets just saved,
// which are what reading it again would give.
void openSheetsCommand(ShellState& shell) {
  std::string path = shell.sheetFile;
  if (!shell.host->chooseSheetFile(false, path)) return;
  ParamSheet fdata, gdata;
  std::string error;
  if (!readSheetFile(path.c_str(), fdata, gdata, error)) {
    shell.host->showMessage(error.c_str());
    return;
  }
  const bool openingFileInUse = !shell.sheetFile.empty() && sameFile(path, shell.sheetFile);
  switch (closeSheets(shell)) {
    case Closing::Cancelled:
      return;
    case Closing::Saved:
      if (openingFileInUse) {
        takeSheets(shell, shell.savedFdata, shell.savedGdata, path);
        return;
      }
      break;
    case Closing::Unchanged:
    case Closing::Discarded:
      break;
  }
  takeSheets(shell, fdata, gdata, path);
}

bool saveSheetsCommand(ShellState& shell, bool chooseName) {
  std::string path = shell.sheetFile;
  if ((chooseName || path.empty()) && !shell.host->chooseSheetFile(true, path)) return false;
  return saveTo(shell, path);
}

void openSheetsAtStart(ShellState& shell, const char* path) {
  struct stat info;
  if (stat(path, &info) != 0 && errno == ENOENT) {
    fileInUse(shell, path);
    return;
  }
  ParamSheet fdata, gdata;
  std::string error;
  if (!readSheetFile(path, fdata, gdata, error)) {
    shell.host->showMessage(error.c_str());
    return;
  }
  takeSheets(shell, fdata, gdata, path);
}

}  // namespace curvix
