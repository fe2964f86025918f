#include "lib/json/answer_list.h"

#include <functional>

namespace sn {
namespace {

// The token after the value that starts at token i.
std::size_t SkipValue(const JsonTokens& tokens, std::size_t i) {
  const char kind = tokens.Kind(i);
  if (kind != '{' && kind != '[') return i + 1;
  std::size_t depth = 0;
  for (; i < tokens.size(); ++i) {
    const char c = tokens.Kind(i);
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return i + 1;
  }
  return i;
}

// Calls visit(name token, value token) for each top-level member until it returns true.
void ForEachTopMember(const JsonTokens& tokens,
                      const std::function<bool(std::size_t, std::size_t)>& visit) {
  if (tokens.size() == 0 || tokens.Kind(0) != '{') return;
  std::size_t i = 1;
  while (i + 2 < tokens.size() && tokens.Kind(i) == '"') {
    const std::size_t value = i + 2;  // past the name and its colon
    if (visit(i, value)) return;
    i = SkipValue(tokens, value);
    if (i < tokens.size() && tokens.Kind(i) == ',') ++i;
  }
}

AnswerList ListAt(const JsonTokens& tokens, std::size_t open) {
  const std::size_t close = SkipValue(tokens, open) - 1;
  std::size_t count = 0;
  for (std::size_t i = open + 1; i < close; i = SkipValue(tokens, i)) {
    ++count;
    if (tokens.Kind(i) == ',') ++i;
    if (i >= close) break;
  }
  const char* begin = tokens.Start(open) + 1;
  const char* end = tokens.Start(close);
  auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (begin < end && blank(*begin)) ++begin;
  while (end > begin && blank(end[-1])) --end;
  return {.open = open,
          .close = close,
          .count = count,
          .items = std::string_view(begin, static_cast<std::size_t>(end - begin))};
}

}  // namespace

std::optional<std::size_t> FindTopMember(const JsonTokens& tokens, std::string_view name) {
  std::optional<std::size_t> found;
  ForEachTopMember(tokens, [&](std::size_t name_token, std::size_t value) {
    const std::string_view written = tokens.Scalar(name_token);
    if (written.size() == name.size() + 2 && written.substr(1, name.size()) == name) {
      found = value;  // the last of repeated names wins, as the printer shows it
    }
    return false;
  });
  return found;
}

std::optional<AnswerList> FindAnswerList(const JsonTokens& tokens) {
  if (const std::optional<std::size_t> obj = FindTopMember(tokens, "obj");
      obj && tokens.Kind(*obj) == '[') {
    return ListAt(tokens, *obj);
  }
  std::optional<std::size_t> only;
  bool several = false;
  ForEachTopMember(tokens, [&](std::size_t, std::size_t value) {
    if (tokens.Kind(value) != '[') return false;
    several = only.has_value();
    only = value;
    return several;
  });
  if (!only || several) return std::nullopt;
  return ListAt(tokens, *only);
}

}  // namespace sn
