// JSON pieces for curvix-calc's machine-readable output: strings from arbitrary bytes and
// doubles that read back to the same value.
#pragma once

#include <string>

namespace curvix {

// Appends text as a JSON string. Texts are bytes of no known encoding, so every byte outside
// printable ASCII (controls, DEL, 128 to 255) becomes one \u00XX escape: the output is always
// valid JSON, and each byte can be recovered from it.
void appendJsonString(std::string& out, const char* text);

// Appends the shortest text that reads back to the same double ("-0", "1e+300", "0.1"), which is
// a valid JSON number. JSON has no infinities or NaNs; they become the strings "inf", "-inf",
// "nan".
void appendJsonNumber(std::string& out, double value);

}  // namespace curvix
