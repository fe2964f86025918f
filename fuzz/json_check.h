// A small, strict JSON reader of its own for the printer's fuzz target: it
// judges independently whether a document is JSON, and reads it into a
// value that compares the way the printer promises to keep content.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzzcheck {

struct Value {
  enum class Kind { kNull, kTrue, kFalse, kNumber, kString, kList, kObject } kind = Kind::kNull;
  std::string text;  // a string decoded to UTF-8, or a number as written
  std::vector<Value> elements;
  // Members once each, where the name first appears, with its last value.
  std::vector<std::string> names;
  std::vector<Value> values;  // of the names, one each
};

// The value of text when it is exactly one JSON value (blanks around it
// allowed) nested at most max_depth containers deep.
std::optional<Value> Parse(std::string_view text, std::size_t max_depth);

// Whether out, as printed, holds the content of in: texts, names and
// structure equal, integers of in written alike, other numbers of in equal
// as doubles.
bool SameContent(const Value& in, const Value& out);

}  // namespace fuzzcheck
