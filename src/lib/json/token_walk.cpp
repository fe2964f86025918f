#include "lib/json/token_walk.h"

#include <cstdint>
#include <unordered_map>

#include "lib/json/strings.h"

namespace sn {

std::size_t SkipValue(const JsonTokens& tokens, std::size_t i) {
  const char kind = tokens.Kind(i);
  if (kind != '{' && kind != '[') return i + 1;
  // Every list of an answer is stepped over at least once: through the index
  // held in registers, brackets told by one comparison each.
  const char* const text = tokens.text().data();
  const std::uint32_t* const at = tokens.index();
  const std::uint32_t position = ~tokens.verbatim_mark();
  std::size_t depth = 1;
  for (;;) {
    // "[" and "]" are "{" and "}" with the bit 0x20 cleared; no other byte
    // that starts a token turns into a brace when it is set.
    const char folded = static_cast<char>(text[at[++i] & position] | 0x20);
    if (folded == '{') {
      ++depth;
    } else if (folded == '}' && --depth == 0) {
      return i + 1;
    }
  }
}

std::string_view ValueText(const JsonTokens& tokens, std::size_t i, std::size_t end) {
  const std::size_t last = end - 1;
  const char kind = tokens.Kind(last);
  const char* stop = kind == '}' || kind == ']' ? tokens.Start(last) + 1
                                                : tokens.Start(last) + tokens.Scalar(last).size();
  return {tokens.Start(i), static_cast<std::size_t>(stop - tokens.Start(i))};
}

std::string_view StringText(const JsonTokens& tokens, std::size_t i, std::string& scratch) {
  const std::string_view quoted = tokens.Scalar(i);
  const std::string_view body = quoted.substr(1, quoted.size() - 2);
  // A string that was only checked is not marked verbatim; without an
  // escape it is its own text all the same.
  if (tokens.Verbatim(i) || body.find('\\') == std::string_view::npos) return body;
  scratch = DecodeJsonString(body.data());
  return scratch;
}

std::vector<JsonTokens::Member> MembersOnce(const JsonTokens& tokens, std::size_t open) {
  if (const JsonTokens::Repeating* repeating = tokens.Repeats(open)) {
    const std::span<const JsonTokens::Member> members = tokens.Members(*repeating);
    return {members.begin(), members.end()};
  }
  std::vector<JsonTokens::Member> members;
  std::unordered_map<std::string, std::size_t> seen;  // a name's place in members
  std::string scratch;
  std::size_t i = open + 1;
  while (tokens.Kind(i) != '}') {
    const auto [found, first] =
        seen.try_emplace(std::string(StringText(tokens, i, scratch)), members.size());
    const auto value = static_cast<std::uint32_t>(i + 2);
    if (first) {
      members.push_back({static_cast<std::uint32_t>(i), value});
    } else {
      members[found->second].value = value;
    }
    i = SkipValue(tokens, i + 2);
    if (tokens.Kind(i) == ',') ++i;
  }
  return members;
}

}  // namespace sn
