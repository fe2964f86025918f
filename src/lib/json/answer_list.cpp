/*
 * Finds the list in a tokenized answer: a top-level array, else the object's "obj" array, else its
 * only array member. FindAnswerListOpen first scans members for "obj" and stops there without
 * stepping over later members; otherwise it falls back to FindAnswerList's full walk.
 */
#include "lib/json/answer_list.h"

#include <string>
#include <string_view>

#include "lib/json/token_walk.h"

namespace sn {

std::optional<AnswerList> FindAnswerList(const JsonTokens& tokens) {
  if (tokens.size() == 0) return std::nullopt;
  if (tokens.Kind(0) == '[') return AnswerList{0, SkipValue(tokens, 0)};
  if (tokens.Kind(0) != '{') return std::nullopt;
  std::optional<AnswerList> obj;
  std::optional<AnswerList> only;
  int arrays = 0;
  std::string scratch;
  ForEachMember(tokens, 0, [&](std::size_t name, std::size_t value, std::size_t end) {
    if (tokens.Kind(value) != '[') return;
    const AnswerList list{value, end};
    if (StringText(tokens, name, scratch) == "obj") obj = list;
    only = list;
    ++arrays;
  });
  if (obj) return obj;
  if (arrays == 1) return only;
  return std::nullopt;
}

std::optional<std::size_t> FindAnswerListOpen(const JsonTokens& tokens) {
  // The scan stops at the first "obj" array, so it is skipped for a top object whose names repeat.
  if (tokens.size() != 0 && tokens.Kind(0) == '{' &&
      !(tokens.AnyRepeats() && tokens.Repeats(0) != nullptr)) {
    // An "obj" array wins over any other member, and is the only "obj".
    std::string scratch;
    for (std::size_t i = 1; tokens.Kind(i) != '}';) {
      // A member is name, colon, value, so the value lies two tokens past the name.
      const std::size_t value = i + 2;
      if (tokens.Kind(value) == '[' && StringText(tokens, i, scratch) == "obj") return value;
      i = SkipValue(tokens, value);
      if (tokens.Kind(i) == ',') ++i;
    }
  }
  const std::optional<AnswerList> list = FindAnswerList(tokens);
  if (!list) return std::nullopt;
  return list->open;
}

}  // namespace sn
