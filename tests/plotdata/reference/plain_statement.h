// The sampler's statement text written plainly, as its rule reads, for the tests and the fuzz
// target to check the tuned writer against: "x = " and x as "%18.14f", then the five parameter
// lines and the formula line of `graph`, each as it stands (at most the 119 characters its field
// holds), a line that holds "//" followed by a newline, joined by ",". x goes through the C
// library's printf, so the caller keeps the "C" numeric locale.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "plotdata/param_sheet.h"

namespace curvix {

// "x = " and x as "%18.14f": the head of the text, before the first ",".
inline std::string plainHead(double x) {
  char head[400];  // "x = " and at most 325 characters: a sign, 309 digits, the point, 14
  std::snprintf(head, sizeof head, "x = %18.14f", x);
  return head;
}

inline std::string plainStatement(const ParamSheet& sheet, int graph, double x) {
  std::string text = plainHead(x);
  for (int row : {1, 2, 3, 4, 5, 6 + graph}) {
    const std::string line(sheet.rows[row].line, strnlen(sheet.rows[row].line, 119));
    text += "," + line;
    if (line.find("//") != std::string::npos) text += "\n";
  }
  return text;
}

}  // namespace curvix
