/*
 * Copies the SVG text in one forward pass, replacing only the values of its font-family
 * attributes; `done` marks how far the input has been copied.
 */
#include "platform/svg_font_families.h"

namespace curvix {

namespace {

constexpr std::string_view kAttribute = "font-family=\"";

// FACE as a CSS string in single quotes.
void appendQuotedFace(std::string& out, std::string_view face) {
  out += '\'';
  for (const char c : face) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  out += '\'';
}

}  // namespace

std::string withGenericFamilies(std::string_view svg, std::string_view fixedFamily) {
  std::string out;
  out.reserve(svg.size() + svg.size() / 16);
  std::size_t done = 0;
  for (std::size_t at = svg.find(kAttribute); at != std::string_view::npos;
       at = svg.find(kAttribute, done)) {
    const std::size_t first = at + kAttribute.size();
    const std::size_t last = svg.find('"', first);
    // A value with no closing quote ends the pass, and the text from `done` on is copied
    // unchanged.
    if (last == std::string_view::npos) break;
    const std::string_view face = svg.substr(first, last - first);
    out.append(svg.substr(done, first - done));
    if (face.empty() || face.find(',') != std::string_view::npos) {
      out.append(face);
    } else {
      appendQuotedFace(out, face);
      out += face == fixedFamily ? ", monospace" : ", serif";
    }
    // Stays on the closing quote, so the next append writes it out after the new value.
    done = last;
  }
  out.append(svg.substr(done));
  return out;
}

}  // namespace curvix
