#include "lib/json/token_walk.h"

#include "lib/json/strings.h"

namespace sn {

std::size_t SkipValue(const JsonTokens& tokens, std::size_t i) {
  const char kind = tokens.Kind(i);
  if (kind != '{' && kind != '[') return i + 1;
  std::size_t depth = 0;
  do {
    const char c = tokens.Kind(i++);
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  } while (depth != 0);
  return i;
}

std::string_view ValueText(const JsonTokens& tokens, std::size_t i, std::size_t end) {
  const std::size_t last = end - 1;
  const char kind = tokens.Kind(last);
  const char* stop = kind == '}' || kind == ']' ? tokens.Start(last) + 1
                                                : tokens.Start(last) + tokens.Scalar(last).size();
  return {tokens.Start(i), static_cast<std::size_t>(stop - tokens.Start(i))};
}

std::string_view StringText(const JsonTokens& tokens, std::size_t i, std::string& scratch) {
  if (tokens.Verbatim(i)) {
    const std::string_view quoted = tokens.Scalar(i);
    return quoted.substr(1, quoted.size() - 2);
  }
  scratch = DecodeJsonString(tokens.Start(i) + 1);
  return scratch;
}

}  // namespace sn
