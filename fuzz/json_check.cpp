/*
 * Reads text into fuzzcheck::Value by recursive descent over a string_view with one cursor, and
 * fails on anything that is not exactly one JSON value. ReadValue picks the word, string, number,
 * list or object reader from the first byte, and each reader moves p_ forward and returns false at
 * the first byte out of place. Containers add one to the depth and check it against max_depth
 * before reading on. SameContent then walks two values side by side, comparing integers by their
 * written digits and other numbers as doubles.
 */
#include "json_check.h"

#include <cstdlib>

namespace fuzzcheck {
namespace {

class Reader {
 public:
  // Holds only a view, so text must outlive the Reader; Parse builds and uses it within one call.
  Reader(std::string_view text, std::size_t max_depth) : s_(text), max_depth_(max_depth) {}

  // Blanks may surround the value, but any other byte left over gives nullopt: "1 2" reads 1, then
  // stops at '2'.
  std::optional<Value> Document() {
    Value value;
    Blanks();
    if (!ReadValue(value, 0)) return std::nullopt;
    Blanks();
    if (p_ != s_.size()) return std::nullopt;
    return value;
  }

 private:
  void Blanks() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r'))
      ++p_;
  }
  bool Eat(char c) {
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // substr is cut short at the end of the text, so a truncated "nul" compares unequal instead of
  // reading past the end.
  bool Word(std::string_view word) {
    if (s_.substr(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // depth counts the containers open around v: a top-level scalar is at 0, and "[[1]]" reaches 2
  // inside. Any first byte not listed falls to ReadNumber, which rejects what cannot start a
  // number.
  bool ReadValue(Value& v, std::size_t depth) {
    if (p_ >= s_.size()) return false;
    switch (s_[p_]) {
      case 'n':
        v.kind = Value::Kind::kNull;
        return Word("null");
      case 't':
        v.kind = Value::Kind::kTrue;
        return Word("true");
      case 'f':
        v.kind = Value::Kind::kFalse;
        return Word("false");
      case '"':
        v.kind = Value::Kind::kString;
        ++p_;
        return ReadString(v.text);
      case '[':
        return ReadList(v, depth + 1);
      case '{':
        return ReadObject(v, depth + 1);
      default:
        v.kind = Value::Kind::kNumber;
        return ReadNumber(v.text);
    }
  }

  bool Digits() {
    const std::size_t start = p_;
    while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') ++p_;
    return p_ > start;
  }

  // Keeps the number exactly as written, e.g. "-0.5E+3". A leading '0' takes no more digits, so
  // "01" reads "0" and the caller then fails on '1'.
  bool ReadNumber(std::string& out) {
    const std::size_t start = p_;
    Eat('-');
    if (Eat('0')) {
    } else if (p_ < s_.size() && s_[p_] >= '1' && s_[p_] <= '9') {
      Digits();
    } else {
      return false;
    }
    // A fraction needs at least one digit: "1." fails.
    if (Eat('.') && !Digits()) return false;
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      ++p_;
      if (!Eat('+')) Eat('-');
      if (!Digits()) return false;
    }
    out = std::string(s_.substr(start, p_ - start));
    return true;
  }

  // Encodes cp in one to four bytes, e.g. U+00E9 becomes 0xC3 0xA9.
  static void PutUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Consumes exactly four hex digits of either case, and fails when fewer than four bytes remain.
  bool Hex4(unsigned& cp) {
    if (p_ + 4 > s_.size()) return false;
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[p_++];
      cp <<= 4;
      if (c >= '0' && c <= '9')
        cp |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        cp |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        cp |= static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // A lone surrogate decodes to U+FFFD, as the printer writes it.
  bool ReadString(std::string& out) {
    while (p_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[p_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (p_ >= s_.size()) return false;
      const char e = s_[p_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out.push_back(e);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          unsigned cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(p_, 2) == "\\u") {
            const std::size_t back = p_;
            p_ += 2;
            unsigned low = 0;
            if (!Hex4(low)) return false;
            if (low >= 0xDC00 && low < 0xE000) {
              PutUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
              break;
            }
            p_ = back;
          }
          // An unpaired high or low surrogate becomes U+FFFD.
          PutUtf8(out, cp >= 0xD800 && cp < 0xE000 ? 0xFFFD : cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool ReadList(Value& v, std::size_t depth) {
    // Checked before '[' is consumed, so nesting max_depth + 1 containers deep fails.
    if (depth > max_depth_) return false;
    v.kind = Value::Kind::kList;
    ++p_;
    Blanks();
    // A trailing comma such as "[1,]" fails, because ']' falls to ReadNumber.
    if (Eat(']')) return true;
    for (;;) {
      Blanks();
      if (!ReadValue(v.elements.emplace_back(), depth)) return false;
      Blanks();
      if (Eat(']')) return true;
      if (!Eat(',')) return false;
    }
  }

  bool ReadObject(Value& v, std::size_t depth) {
    if (depth > max_depth_) return false;
    v.kind = Value::Kind::kObject;
    ++p_;
    Blanks();
    if (Eat('}')) return true;
    for (;;) {
      Blanks();
      std::string name;
      if (!Eat('"') || !ReadString(name)) return false;
      Blanks();
      if (!Eat(':')) return false;
      Blanks();
      Value member;
      if (!ReadValue(member, depth)) return false;
      bool replaced = false;
      // A repeated name keeps its first slot and takes the later value: {"a":1,"b":2,"a":3} reads
      // as names a, b with values 3, 2.
      for (std::size_t i = 0; i < v.names.size() && !replaced; ++i) {
        if (v.names[i] == name) {
          v.values[i] = std::move(member);
          replaced = true;
        }
      }
      if (!replaced) {
        v.names.push_back(std::move(name));
        v.values.push_back(std::move(member));
      }
      Blanks();
      if (Eat('}')) return true;
      if (!Eat(',')) return false;
    }
  }

  std::string_view s_;
  std::size_t p_ = 0;
  std::size_t max_depth_;
};

bool IsInteger(const std::string& number) {
  return number.find_first_of(".eE") == std::string::npos;
}

// Integers keep every digit as written; other numbers keep their double.
bool SameNumber(const std::string& in, const std::string& out) {
  // Any number without '.', 'e' or 'E' is compared digit for digit, so "-0" and "0" differ; "1.0"
  // and "1e0" are equal as doubles.
  if (IsInteger(in)) return in == out;
  return std::strtod(in.c_str(), nullptr) == std::strtod(out.c_str(), nullptr);
}

}  // namespace

std::optional<Value> Parse(std::string_view text, std::size_t max_depth) {
  return Reader(text, max_depth).Document();
}

bool SameContent(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Value::Kind::kNumber:
      return SameNumber(a.text, b.text);
    case Value::Kind::kString:
      return a.text == b.text;
    case Value::Kind::kList:
      if (a.elements.size() != b.elements.size()) return false;
      for (std::size_t i = 0; i < a.elements.size(); ++i) {
        if (!SameContent(a.elements[i], b.elements[i])) return false;
      }
      return true;
    case Value::Kind::kObject:
      // Names are compared in order, so the same members in another order do not match.
      if (a.names != b.names) return false;
      for (std::size_t i = 0; i < a.values.size(); ++i) {
        if (!SameContent(a.values[i], b.values[i])) return false;
      }
      return true;
    // null, true and false match on kind alone.
    default:
      return true;
  }
}

}  // namespace fuzzcheck
