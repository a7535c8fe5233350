/*
 * Makes any bytes printable in one pass: quotedInput wraps shownInput, which cuts the text first
 * and then escapes what is left byte by byte.
 */
#include "plotdata/quoted_input.h"

namespace curvix {

namespace {

void appendByte(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  if (byte >= 32 && byte <= 126) {
    out += static_cast<char>(byte);
    return;
  }
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  // As the byte is unsigned, both indices stay within 0 to 15: 0xe9 gives 14 and 9, shown as \xe9.
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

}  // namespace

std::string shownInput(std::string_view text) {
  const std::string_view shown = text.substr(0, kQuotedBytes);
  std::string out;
  // Room for unescaped text and the dots; 60 bytes that all need \x escapes grow to 240
  // characters, and the string reallocates.
  out.reserve(shown.size() + 3);
  for (const char c : shown) appendByte(out, static_cast<unsigned char>(c));
  if (text.size() > shown.size()) out += "...";
  return out;
}

// Built by appending: g++ 12 at -O3 takes `'"' + std::string(...)` for an overlapping copy.
std::string quotedInput(std::string_view text) {
  std::string out = "\"";
  out += shownInput(text);
  out += '"';
  return out;
}

}  // namespace curvix
