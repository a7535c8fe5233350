/*
 * Turns a guide's Markdown into a flat list of examples and brings program output into a form that
 * compares as a plain string. The text is cut into lines once, and one index then walks them; the
 * console and table branches move that same index past the lines they read. The helpers pass views
 * into the caller's text around, while the finished examples hold their own strings. Faulty table
 * rows are kept with empty fields instead of being dropped, so the calling test gets to see them.
 */
#include "tests/docs/guide_examples.h"

namespace curvix {

namespace {

// The views point into `text`, which must outlive them. A final newline adds no extra line:
// "a\n\n" gives "a" and "", and an empty text gives none.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the loop would not
    // end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The cells of a table row, "\|" read as "|".
std::vector<std::string> tableCells(std::string_view row) {
  row = trimmed(row);
  if (startsWith(row, "|")) row.remove_prefix(1);
  // Starting with one cell keeps back() valid from the first character on.
  std::vector<std::string> cells(1);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Tested before the plain "|" so that an escaped one does not split the cell; a backslash
    // before anything else is kept.
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cells.back() += '|';
      ++i;
    } else if (row[i] == '|') {
      cells.emplace_back();
    } else {
      cells.back() += row[i];
    }
  }
  // The closing "|" has opened one cell too many: "| a | b |" leaves " a ", " b " and "", and the
  // last goes.
  if (trimmed(cells.back()).empty()) cells.pop_back();
  return cells;
}

// The text of the first code span in a cell; empty when there is none.
std::string firstCodeSpan(std::string_view cell) {
  const std::size_t open = cell.find('`');
  if (open == std::string_view::npos) return {};
  const std::size_t close = cell.find('`', open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(cell.substr(open + 1, close - open - 1));
}

int columnNamed(const std::vector<std::string>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (trimmed(header[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::vector<GuideExample> readGuideExamples(std::string_view guide) {
  const std::vector<std::string_view> lines = splitLines(guide);
  std::vector<GuideExample> examples;
  int block = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (trimmed(lines[i]) == "```console") {
      ++block;
      // Stops on the closing fence, which the outer loop's step then passes; an unclosed block
      // runs to the end of the text.
      for (++i; i < lines.size() && !startsWith(trimmed(lines[i]), "```"); ++i) {
        if (startsWith(lines[i], "$ ")) {
          GuideExample example;
          example.line = static_cast<int>(i) + 1;
          example.block = block;
          example.command = std::string(lines[i].substr(2));
          examples.push_back(example);
        } else if (!examples.empty() && examples.back().block == block) {
          examples.back().expected += std::string(lines[i]) + "\n";
        }
      }
    } else if ((trimmed(lines[i]) == "<!-- examples -->" ||
                trimmed(lines[i]) == "<!-- default lines -->") &&
               i + 2 < lines.size()) {
      const bool results = trimmed(lines[i]) == "<!-- examples -->";
      const GuideExample::Kind kind =
          results ? GuideExample::Kind::Table : GuideExample::Kind::DefaultLine;
      const std::vector<std::string> header = tableCells(lines[i + 1]);
      const int textColumn = columnNamed(header, results ? "Example" : "Line");
      // Default lines have no result column, so the text column stands in and the check below
      // serves both kinds.
      const int resultColumn = results ? columnNamed(header, "Result") : textColumn;
      // A marked table without its columns still yields one (failing) example, so that the
      // mistake cannot pass silently.
      if (textColumn < 0 || resultColumn < 0) {
        examples.push_back({kind, static_cast<int>(i) + 2, 0, "", "?"});
        continue;
      }
      for (i += 3; i < lines.size() && startsWith(trimmed(lines[i]), "|"); ++i) {
        const std::vector<std::string> cells = tableCells(lines[i]);
        GuideExample example;
        example.kind = kind;
        example.line = static_cast<int>(i) + 1;
        if (textColumn < static_cast<int>(cells.size())) {
          example.command = firstCodeSpan(cells[textColumn]);
        }
        if (results && resultColumn < static_cast<int>(cells.size())) {
          example.expected = firstCodeSpan(cells[resultColumn]);
        }
        examples.push_back(example);
      }
    }
  }
  return examples;
}

std::string summarizeCalcOutput(std::string_view output, bool accepted) {
  const std::vector<std::string_view> lines = splitLines(output);
  if (!accepted) return lines.empty() ? std::string() : std::string(lines.front());
  std::string joined;
  for (std::string_view line : lines) {
    // Relies on `joined` being empty just for the first line, so no separator leads.
    if (!joined.empty()) joined += ", ";
    joined += line;
  }
  return joined;
}

std::string withoutTrailingBlanks(std::string_view text) {
  std::string out;
  for (std::string_view line : splitLines(text)) {
    // A line of blanks alone gives npos and becomes empty. A last line without a newline gains
    // one, so texts differing just in that compare equal.
    const std::size_t last = line.find_last_not_of(" \t");
    out += line.substr(0, last == std::string_view::npos ? 0 : last + 1);
    out += '\n';
  }
  return out;
}

}  // namespace curvix
