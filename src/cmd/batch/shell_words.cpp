/*
 * Splits a batch line into words by shell quoting rules, and quotes a single word so that it
 * splits back unchanged.
 */
#include "cmd/batch/shell_words.h"

namespace sn {
namespace {

bool IsWordBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Result<std::vector<std::string>> SplitShellWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // in_word marks that a word has begun even while it is still empty, so a quoted empty word
  // survives: a '' b gives "a", "", "b".
  bool in_word = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (IsWordBlank(c)) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\\') {
      if (++i == line.size()) return Error{"a backslash ends the line"};
      word += line[i];
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return Error{"a single quote is not closed"};
      word += line.substr(i + 1, close - i - 1);
      i = close;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == line.size()) return Error{"a double quote is not closed"};
        if (line[i] == '"') break;
        // Inside double quotes a backslash is dropped only before $ ` " or \; before any other
        // character both characters are kept.
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::string_view("$`\"\\").find(line[i + 1]) != std::string_view::npos) {
          ++i;
        }
        word += line[i];
      }
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::string ShellQuoted(std::string_view word) {
  const bool safe = !word.empty() && word.find_first_not_of(
                                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789-_=.,:/+@%") == std::string_view::npos;
  if (safe) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // A single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
      // 'it'\''s', which SplitShellWords reads back as one word, it's.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace sn
