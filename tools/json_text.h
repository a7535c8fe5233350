// JSON pieces for curvix-calc's machine-readable output: strings from arbitrary bytes and
// doubles that read back to the same value.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

// Appends text as a JSON string. Texts are bytes of no known encoding, so every byte outside
// printable ASCII (controls, DEL, 128 to 255) becomes one \u00XX escape: the output is always
// valid JSON, and each byte can be recovered from it.
inline void appendJsonString(std::string& out, const char* text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte >= 0x7f) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += static_cast<char>(byte);
    }
  }
  out += '"';
}

// Appends the shortest text that reads back to the same double ("-0", "1e+300", "0.1"), which is
// a valid JSON number. JSON has no infinities or NaNs; they become the strings "inf", "-inf",
// "nan".
inline void appendJsonNumber(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "\"nan\"";
  } else if (std::isinf(value)) {
    out += value > 0 ? "\"inf\"" : "\"-inf\"";
  } else {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  }
}
