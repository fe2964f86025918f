// The list of an answer: what item-wise output walks and what paging through
// every page of a listing adds up.
#pragma once

#include <cstddef>
#include <optional>

#include "lib/json/tokens.h"

namespace sn {

struct AnswerList {
  std::size_t open;  // the token of its "["
  std::size_t end;   // the token after its "]"
};

// The answer's list: its member "obj" when that is an array, else its only
// member that is an array; a document that is an array is a list itself.
// None when the answer has no such member, or several and no "obj" array.
std::optional<AnswerList> FindAnswerList(const JsonTokens& tokens);

}  // namespace sn
