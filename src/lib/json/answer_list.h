// The list of an answer that comes in pages: the items that paging gathers.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "lib/json/tokens.h"

namespace sn {

struct AnswerList {
  std::size_t open;   // the token of its "["
  std::size_t close;  // the token of its "]"
  std::size_t count;  // its items
  // Its items as written, without the brackets and the blanks inside them: "" when empty.
  std::string_view items;
};

// The answer's "obj" member when that is an array, else its only array member
// at the top level; none when the top level is no object or has neither.
std::optional<AnswerList> FindAnswerList(const JsonTokens& tokens);

// The first token of the value of the top-level member called name (written
// without escapes), if the top level is an object that has one.
std::optional<std::size_t> FindTopMember(const JsonTokens& tokens, std::string_view name);

}  // namespace sn
