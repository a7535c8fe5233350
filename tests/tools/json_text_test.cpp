/*
 * Checks the text that appendJsonString and appendJsonNumber add to a string, in two ways. Tables
 * of literal results fix the exact spelling, and a strict JsonReader reads other output back to
 * show that it is valid JSON and that nothing was lost on the way.
 */
#include "tools/json_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "tests/tools/json_reader.h"

namespace curvix {

namespace {

TEST(JsonText, EveryByteReadsBackFromAValidString) {
  std::string all;
  // Byte 0 is left out because the text is passed as a C string, which it would end.
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  std::string json;
  appendJsonString(json, all.c_str());
  Json value;
  ASSERT_TRUE(JsonReader::read(json, value)) << json;
  EXPECT_EQ(value.text, all);
  // Nothing but printable ASCII is written, whatever the bytes were.
  for (char c : json) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << static_cast<int>(c);
}

TEST(JsonText, EscapesAsDocumented) {
  struct Case {
    const char* text;
    const char* json;
  };
  const Case cases[] = {
      {"Unexpected '\"'", "\"Unexpected '\\\"'\""},
      {"a\\b", "\"a\\\\b\""},
      {"\t\n\x1f\x7f", "\"\\u0009\\u000a\\u001f\\u007f\""},
      {"\xe9\xff", "\"\\u00e9\\u00ff\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) {
    std::string json;
    appendJsonString(json, c.text);
    EXPECT_EQ(json, c.json);
  }
}

TEST(JsonText, NumbersAreValidJsonAndReadBackExactly) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* json;
  };
  // JSON has no number for an infinity or NaN, so these are expected as strings. NaN loses its
  // sign, while zero keeps it.
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {0.1, "0.1"},
      {1e300, "1e+300"},
      {-1e-300, "-1e-300"},
      {inf, "\"inf\""},
      {-inf, "\"-inf\""},
      {std::nan(""), "\"nan\""},
      {-std::nan(""), "\"nan\""},
  };
  for (const Case& c : cases) {
    std::string json;
    appendJsonNumber(json, c.value);
    EXPECT_EQ(json, c.json);
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(random());
    // Non-finite values are written as strings and would leave read.number at 0.
    if (!std::isfinite(value)) continue;
    std::string json;
    appendJsonNumber(json, value);
    Json read;
    ASSERT_TRUE(JsonReader::read(json, read)) << json;
    // Comparing bits also tells -0 from 0, which == would not.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read.number), std::bit_cast<std::uint64_t>(value))
        << json;
  }
  for (double value : {DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 123456789012345678.0, 1e21, 1e-7}) {
    std::string json;
    appendJsonNumber(json, value);
    Json read;
    ASSERT_TRUE(JsonReader::read(json, read)) << json;
    EXPECT_EQ(read.number, value) << json;
  }
}

}  // namespace

}  // namespace curvix
