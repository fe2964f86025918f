// The list of an answer: what item-wise output walks and what paging through
// every page of a listing adds up.
#pragma once

#include <cstddef>
#include <optional>

#include "lib/json/token_walk.h"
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

// The "[" of the same list, found without stepping over it when it is the
// member "obj" of an object whose names do not repeat.
std::optional<std::size_t> FindAnswerListOpen(const JsonTokens& tokens);

// Calls visit(first, end) for each item of the answer (its first token and the
// token after it): the elements of its list, or the whole document when it has
// none.
template <typename Visit>
void ForEachAnswerItem(const JsonTokens& tokens, Visit&& visit) {
  if (const std::optional<std::size_t> open = FindAnswerListOpen(tokens)) {
    ForEachElement(tokens, *open, visit);
  } else {
    visit(std::size_t{0}, SkipValue(tokens, 0));
  }
}

}  // namespace sn
