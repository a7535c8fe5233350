// A strict little JSON reader for the tests of curvix-calc's --json output: it accepts only what
// the JSON grammar allows, so a malformed number or escape fails the test that reads it.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace curvix {

struct JsonMember;

// One node of the parsed tree. kind tells which of the other fields holds the value; the rest keep
// their defaults.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;  // a string's bytes; \u00XX escapes give the byte XX
  std::vector<Json> items;
  // In the order written. A vector of a type completed below, as a pair holding Json would not
  // be: not every standard library takes a pair of an incomplete type.
  std::vector<JsonMember> members;

  // Returns the value of the first member with this key, or null when there is none, as for a node
  // that is not an object. The pointer leads into this node's own members, so it is good only
  // while they stay unchanged.
  const Json* find(const std::string& key) const;
};

struct JsonMember {
  std::string key;
  Json value;
};

inline const Json* Json::find(const std::string& key) const {
  for (const auto& member : members) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

// A recursive descent parser: at_ is the one cursor, and the private methods move it forward over
// what they accept. A false result is passed straight up to read, so a failed method need not put
// the cursor back, and the output may then be partly filled.
class JsonReader {
 public:
  // Reads one value that makes up the whole of text; false when text is not valid JSON.
  static bool read(const std::string& text, Json& value) {
    JsonReader reader(text);
    reader.skipBlanks();
    if (!reader.value(value)) return false;
    reader.skipBlanks();
    return reader.at_ == text.size();
  }

 private:
  explicit JsonReader(const std::string& text) : s_(text) {}

  // Gives '\0' at the end of the text, which matches no token, so the scanning loops stop there
  // without a bounds check of their own.
  char peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at_;
    return true;
  }
  bool word(const char* w) {
    const std::string expected(w);
    if (s_.compare(at_, expected.size(), expected) != 0) return false;
    at_ += expected.size();
    return true;
  }
  void skipBlanks() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++at_;
  }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // Chooses the rule by the first character and expects no blanks before it. v must be a fresh
  // Json: "null" and "false" rely on its defaults, and strings are appended to its text.
  bool value(Json& v) {
    const char c = peek();
    if (c == '{') return object(v);
    if (c == '[') return array(v);
    if (c == '"') {
      v.kind = Json::Kind::String;
      return string(v.text);
    }
    if (word("true")) {
      v.kind = Json::Kind::Bool;
      v.boolean = true;
      return true;
    }
    if (word("false")) {
      v.kind = Json::Kind::Bool;
      return true;
    }
    if (word("null")) return true;
    return number(v);
  }

  bool number(Json& v) {
    const std::size_t start = at_;
    take('-');
    // A leading zero stands alone: for "012" the number ends after the 0, and the caller then
    // meets "12" where only a separator or the end may follow.
    if (take('0')) {
    } else if (isDigit(peek())) {
      while (isDigit(peek())) ++at_;
    } else {
      return false;
    }
    if (take('.')) {
      if (!isDigit(peek())) return false;
      while (isDigit(peek())) ++at_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (!take('+')) take('-');
      if (!isDigit(peek())) return false;
      while (isDigit(peek())) ++at_;
    }
    v.kind = Json::Kind::Number;
    // The grammar was checked by hand first because strtod alone would also take "inf",
    // hexadecimal or "1.".
    v.number = std::strtod(s_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }

  bool string(std::string& out) {
    if (!take('"')) return false;
    for (;;) {
      if (at_ >= s_.size()) return false;
      // Read as unsigned so that bytes from 0x80 up, negative where char is signed, are not taken
      // for control characters by the test against 0x20.
      const auto c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      const char e = peek();
      // After a backslash at the very end this steps one past the text; the '\0' from peek falls
      // to the default case, which ends the parse.
      ++at_;
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (at_ + 4 > s_.size()) return false;
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            const char h = s_[at_++];
            // Each digit shifts the earlier ones up by four bits: "00e9" goes 0, 0, 14, then 14 *
            // 16 + 9 = 233.
            code *= 16;
            if (isDigit(h)) {
              code += static_cast<unsigned>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
              code += static_cast<unsigned>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
              code += static_cast<unsigned>(h - 'A' + 10);
            } else {
              return false;
            }
          }
          if (code > 0xff) return false;  // the writer escapes single bytes only
          out += static_cast<char>(code);
          break;
        }
        default:
          return false;
      }
    }
  }

  // After a comma the loop demands another value, so "[1,]" fails: value finds "]" and no rule
  // takes it.
  bool array(Json& v) {
    v.kind = Json::Kind::Array;
    take('[');
    skipBlanks();
    if (take(']')) return true;
    for (;;) {
      Json item;
      skipBlanks();
      if (!value(item)) return false;
      v.items.push_back(std::move(item));
      skipBlanks();
      if (take(']')) return true;
      if (!take(',')) return false;
    }
  }

  // Follows the same comma rule as array. Repeated keys are all kept, in order.
  bool object(Json& v) {
    v.kind = Json::Kind::Object;
    take('{');
    skipBlanks();
    if (take('}')) return true;
    for (;;) {
      std::string key;
      Json member;
      skipBlanks();
      if (!string(key)) return false;
      skipBlanks();
      if (!take(':')) return false;
      skipBlanks();
      if (!value(member)) return false;
      v.members.push_back(JsonMember{std::move(key), std::move(member)});
      skipBlanks();
      if (take('}')) return true;
      if (!take(',')) return false;
    }
  }

  // Only a reference, so the text must outlive the reader; read uses the reader up before it
  // returns.
  const std::string& s_;
  std::size_t at_ = 0;
};

}  // namespace curvix
