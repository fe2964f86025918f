/*
 * Pulls example values for completion out of a flag's usage text. ExamplesInUsage finds each
 * 'llowed values' phrase, jumps to the next ': ', and asks ReadList for the quoted list there.
 * Only lists that ReadList reports as ending in ', ...' contribute, merged in first-seen order.
 */
#include "cmd/usage_examples.h"

#include <algorithm>

namespace sn {
namespace {

// The quoted values of the list that starts at usage[at], and whether it ends in "...".
bool ReadList(std::string_view usage, std::size_t at, std::vector<std::string>& values) {
  while (at < usage.size() && usage[at] == '\'') {
    const std::size_t end = usage.find('\'', at + 1);
    if (end == std::string_view::npos) return false;
    const std::string value(usage.substr(at + 1, end - at - 1));
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
    at = end + 1;
    // For "'a', 'b', ..." this reads a, then b, then sees ', ...' and returns true with values {a,
    // b}. "'a', 'b'." reaches a character that is neither, so it returns false and the caller
    // drops those values.
    if (usage.substr(at).starts_with(", ...")) return true;
    if (!usage.substr(at).starts_with(", '")) return false;
    at += 2;
  }
  return false;
}

}  // namespace

std::vector<std::string> ExamplesInUsage(std::string_view usage) {
  std::vector<std::string> examples;
  constexpr std::string_view kIntroduction = "llowed values";  // "Allowed", or within a sentence
  for (std::size_t at = usage.find(kIntroduction); at != std::string_view::npos;
       at = usage.find(kIntroduction, at + 1)) {
    const std::size_t colon = usage.find(": ", at);
    if (colon == std::string_view::npos) break;
    std::vector<std::string> listed;
    if (!ReadList(usage, colon + 2, listed)) continue;
    for (std::string& value : listed) {
      if (std::find(examples.begin(), examples.end(), value) == examples.end()) {
        examples.push_back(std::move(value));
      }
    }
  }
  return examples;
}

}  // namespace sn
