// Steps over the tokens of a checked document by its values: what the writers
// that pick items and members out of an answer share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/tokens.h"

namespace sn {

// The token after the value that starts at token i.
std::size_t SkipValue(const JsonTokens& tokens, std::size_t i);

// The text of the value from token i to the token before end (SkipValue's),
// blanks inside it included.
std::string_view ValueText(const JsonTokens& tokens, std::size_t i, std::size_t end);

// The decoded text of the string at token i: a view of the document when it
// holds no escape, else a decoding kept in scratch.
std::string_view StringText(const JsonTokens& tokens, std::size_t i, std::string& scratch);

// Calls visit(name, value, end) for each member of the object that opens at
// token open: the tokens of its name and of its value, and the token after the
// value. A name that repeats is
// visited once, where it first appears, with the value of its last
// appearance, as the printer shows it.
template <typename Visit>
void ForEachMember(const JsonTokens& tokens, std::size_t open, Visit&& visit) {
  if (const JsonTokens::Repeating* repeating = tokens.Repeats(open)) {
    for (const JsonTokens::Member& member : tokens.Members(*repeating)) {
      visit(std::size_t{member.name}, std::size_t{member.value}, SkipValue(tokens, member.value));
    }
    return;
  }
  std::size_t i = open + 1;
  while (tokens.Kind(i) != '}') {
    const std::size_t end = SkipValue(tokens, i + 2);
    visit(i, i + 2, end);
    i = end;
    if (tokens.Kind(i) == ',') ++i;
  }
}

// The members of the object that opens at token open as ForEachMember visits
// them (a name once, where it first appears, with the value of its last
// appearance), also where the reading did not plan the object: its names
// are compared.
std::vector<JsonTokens::Member> MembersOnce(const JsonTokens& tokens, std::size_t open);

// Calls visit(first, end) for each element of the array that opens at token
// open: its first token and the token after it.
template <typename Visit>
void ForEachElement(const JsonTokens& tokens, std::size_t open, Visit&& visit) {
  std::size_t i = open + 1;
  while (tokens.Kind(i) != ']') {
    const std::size_t end = SkipValue(tokens, i);
    visit(i, end);
    i = tokens.Kind(end) == ',' ? end + 1 : end;
  }
}

}  // namespace sn
