/*
 * Computes a case-insensitive edit distance with a single rolling row. It uses that distance to
 * pick likely command names for a mistyped word. SuggestCommands keeps the available children, in
 * SortedChildren order, that are within the distance bound or begin with the typed text.
 */
#include "cli/suggest.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace cli {
namespace {

constexpr std::size_t kMaxSuggestionDistance = 2;

// The cast to unsigned char keeps std::tolower away from negative char values.
std::string Lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

}  // namespace

std::size_t EditDistance(std::string_view a_text, std::string_view b_text) {
  const std::string a = Lower(a_text);
  const std::string b = Lower(b_text);
  // row[j] is the distance from the current prefix of a to the first j characters of b. It starts
  // at j, since those are j insertions from the empty prefix.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // diagonal holds the previous row's value at j-1 before it is overwritten. "aple" against
    // "apple" ends at 1.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> SuggestCommands(const Command& cmd, std::string_view typed) {
  std::vector<std::string> result;
  const std::string lowered = Lower(typed);
  for (const Command* child : cmd.SortedChildren()) {
    if (!child->IsAvailable()) continue;
    const std::string name = child->Name();
    // An empty typed text is a prefix of every name, so all available children are suggested.
    if (EditDistance(typed, name) <= kMaxSuggestionDistance || Lower(name).starts_with(lowered)) {
      result.push_back(name);
    }
  }
  return result;
}

}  // namespace cli
