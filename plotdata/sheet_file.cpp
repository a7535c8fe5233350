#include "plotdata/sheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plotdata/quoted_input.h"

namespace curvix {

namespace {

// A sheet file is a few dozen short lines; anything far larger is no sheet file, and the cap
// keeps an endless source (a device, a pipe that never ends) from filling the memory.
constexpr std::size_t kMaxFileSize = 1 << 20;

constexpr std::string_view kUtf8ByteOrderMark = "\xef\xbb\xbf";

struct SectionName {
  const char* text;
  bool fdata;
};
constexpr SectionName kSections[] = {{"[fdata]", true}, {"[gdata]", false}};

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view bareName(const SheetRow& row) {
  return withoutBlanks(std::string_view(row.name, strnlen(row.name, kNameCapacity)));
}

// A row's line as the data window holds it begins with the row's padded name and " = "; only
// such a line can be written as it stands and found again by its name.
bool startsWithOwnName(const SheetRow& row) {
  const std::size_t length = strnlen(row.name, kNameCapacity);
  return std::strncmp(row.line, row.name, length) == 0 &&
         std::strncmp(row.line + length, " = ", 3) == 0;
}

void appendSheet(std::string& out, const char* section, const ParamSheet& sheet) {
  out += section;
  out += '\n';
  const int rows = dataRowCount(sheet);
  for (int i = 1; i <= rows; ++i) {
    const SheetRow& row = sheet.rows[i];
    if (!startsWithOwnName(row)) {
      out.append(row.name, strnlen(row.name, kNameCapacity));
      out += " := ";
    }
    out.append(row.line, strnlen(row.line, kLineCapacity));
    out += '\n';
  }
}

// Reads one file's rows into copies of the sheets; the caller takes the copies only when the
// whole text was good.
class SheetReader {
 public:
  SheetReader(const char* fileName, ParamSheet& fdata, ParamSheet& gdata)
      : fileName_(fileName), fdata_(fdata), gdata_(gdata) {}

  bool read(std::string_view text, std::string& error) {
    // Editors on some systems begin a file with the byte order mark of UTF-8.
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      ++number;
      // Files written on another system end their lines in CR LF; a CR anywhere else is refused
      // by readLine, since a save would not write it back.
      if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
      if (!readLine(number, line)) {
        error = fileName_ + ":" + std::to_string(number) + ": " + problem_;
        return false;
      }
    }
    if (number == 0) {
      error = fileName_ + ":1: " + notASheetFile();
      return false;
    }
    return true;
  }

 private:
  bool fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  static std::string notASheetFile() {
    return std::string("not a sheet file: the first line must be \"") + kSheetFileFirstLine + "\"";
  }

  bool readLine(int number, std::string_view line) {
    if (line.find('\0') != std::string_view::npos) return fail("the line holds a NUL byte");
    if (line.find('\r') != std::string_view::npos) return fail("a carriage return inside a line");
    if (number == 1) return line == kSheetFileFirstLine || fail(notASheetFile());
    const std::string_view bare = withoutBlanks(line);
    if (bare.empty() || bare.front() == '#') return true;
    if (bare.front() == '[') return readSection(number, bare);
    return readRow(number, line);
  }

  bool readSection(int number, std::string_view bare) {
    for (const SectionName& section : kSections) {
      if (bare != section.text) continue;
      int& first = section.fdata ? fdataSectionLine_ : gdataSectionLine_;
      if (first != 0) {
        return fail("section " + quotedInput(bare) + " given twice (first on line " +
                    std::to_string(first) + ")");
      }
      first = number;
      sheet_ = section.fdata ? &fdata_ : &gdata_;
      firstLines_ = section.fdata ? fdataRowLines_ : gdataRowLines_;
      return true;
    }
    return fail("unknown section " + quotedInput(bare) + " (sections: [fdata], [gdata])");
  }

  // NAME = VALUE, stored as the row's own padded name, " = " and VALUE, so that a hand-written
  // "nf = 2" gives nf the value 2 as the row's value is read by position. NAME := LINE stores
  // LINE exactly. One blank after the "=" belongs to the separator.
  bool readRow(int number, std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return fail("expected a row as NAME = VALUE, not " + quotedInput(line));
    }
    const bool exact = equals > 0 && line[equals - 1] == ':';
    const std::string_view name = withoutBlanks(line.substr(0, exact ? equals - 1 : equals));
    std::string_view rest = line.substr(equals + 1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (name.empty()) return fail("expected a row as NAME = VALUE, not " + quotedInput(line));
    if (sheet_ == nullptr) {
      return fail("row " + quotedInput(name) + " comes before any section ([fdata] or [gdata])");
    }
    const int index = findRow(name);
    if (index == 0) return fail("unknown row " + quotedInput(name));
    if (firstLines_[index] != 0) {
      return fail("row " + quotedInput(name) + " given twice (first on line " +
                  std::to_string(firstLines_[index]) + ")");
    }
    firstLines_[index] = number;

    // The length is known before anything is copied, so a line of any length is refused at once.
    SheetRow& row = sheet_->rows[index];
    const std::size_t nameLength = strnlen(row.name, kNameCapacity);
    if ((exact ? 0 : nameLength + 3) + rest.size() > kLineCapacity - 1) {
      return fail("the line of row " + quotedInput(name) +
                  " is too long: a sheet line holds at most " + std::to_string(kLineCapacity - 1) +
                  " characters");
    }
    std::string stored;
    if (exact) {
      stored = rest;
    } else {
      stored.assign(row.name, nameLength);
      stored += " = ";
      stored += rest;
    }
    setRowLine(row, stored.c_str());
    return true;
  }

  // The data row of the current sheet with that name; 0 for none (the header is no data row).
  int findRow(std::string_view name) const {
    const int rows = dataRowCount(*sheet_);
    for (int i = 1; i <= rows; ++i) {
      if (bareName(sheet_->rows[i]) == name) return i;
    }
    return 0;
  }

  std::string fileName_;
  ParamSheet& fdata_;
  ParamSheet& gdata_;
  ParamSheet* sheet_ = nullptr;
  int* firstLines_ = nullptr;
  int fdataRowLines_[kMaxSheetRows] = {};
  int gdataRowLines_[kMaxSheetRows] = {};
  int fdataSectionLine_ = 0;
  int gdataSectionLine_ = 0;
  std::string problem_;
};

bool cannotRead(const char* path, int code, std::string& error) {
  error = std::string(path) + ": cannot read: " + std::strerror(code);
  return false;
}

bool notRegular(const char* path, std::string& error) {
  error = std::string(path) + ": not a regular file";
  return false;
}

// The whole of a regular file, at most kMaxFileSize bytes. Anything else is refused before it is
// opened: opening a FIFO waits for a writer, and reading one, a device or a socket may never end
// or may take bytes another reader needed. The file is looked at again once open, in case another
// took its name in between; O_NONBLOCK keeps that open from waiting.
bool readWholeFile(const char* path, std::string& text, std::string& error) {
  struct stat info;
  if (stat(path, &info) != 0) return cannotRead(path, errno, error);
  if (!S_ISREG(info.st_mode)) return notRegular(path, error);
  const int fd = open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return cannotRead(path, errno, error);
  if (fstat(fd, &info) != 0) {
    const int code = errno;
    close(fd);
    return cannotRead(path, code, error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    return notRegular(path, error);
  }
  char buffer[4096];
  int readError = 0;
  while (text.size() <= kMaxFileSize) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      readError = errno;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (readError != 0) return cannotRead(path, readError, error);
  if (text.size() > kMaxFileSize) {
    error = std::string(path) + ": too large for a sheet file (more than " +
            std::to_string(kMaxFileSize) + " bytes)";
    return false;
  }
  return true;
}

}  // namespace

std::string formatSheetFile(const ParamSheet& fdata, const ParamSheet& gdata) {
  std::string out = kSheetFileFirstLine;
  out += '\n';
  appendSheet(out, "[fdata]", fdata);
  out += '\n';
  appendSheet(out, "[gdata]", gdata);
  return out;
}

bool parseSheetFile(std::string_view text, const char* fileName, ParamSheet& fdata,
                    ParamSheet& gdata, std::string& error) {
  ParamSheet fdataCopy = fdata;
  ParamSheet gdataCopy = gdata;
  SheetReader reader(fileName, fdataCopy, gdataCopy);
  if (!reader.read(text, error)) return false;
  fdata = fdataCopy;
  gdata = gdataCopy;
  return true;
}

bool readSheetFile(const char* path, ParamSheet& fdata, ParamSheet& gdata, std::string& error) {
  std::string text;
  if (!readWholeFile(path, text, error)) return false;
  ParamSheet fdataRead, gdataRead;
  defaultSheets(fdataRead, gdataRead);
  if (!parseSheetFile(text, path, fdataRead, gdataRead, error)) return false;
  fdata = fdataRead;
  gdata = gdataRead;
  return true;
}

bool sameSheet(const ParamSheet& a, const ParamSheet& b) {
  if (a.rowCapacity != b.rowCapacity) return false;
  for (int i = 0; i < a.rowCapacity && i < kMaxSheetRows; ++i) {
    const SheetRow& x = a.rows[i];
    const SheetRow& y = b.rows[i];
    if (std::strncmp(x.name, y.name, kNameCapacity) != 0 ||
        std::strncmp(x.value, y.value, kValueCapacity) != 0 ||
        std::strncmp(x.line, y.line, kLineCapacity) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace curvix
