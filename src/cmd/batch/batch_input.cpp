/*
 * Turns batch input into BatchLines. BatchInput::Next reads one line at a time, counts every line,
 * and skips blanks and # comments. It then either splits the trimmed line into shell words or,
 * with a template, has Filled fill the template's placeholders from that line.
 */
#include "cmd/batch/batch_input.h"

#include <charconv>

#include "cmd/batch/shell_words.h"

namespace sn {
namespace {

// Splits on every tab and keeps empty fields: "a\t\tb" gives "a", "", "b", and a value with no tab
// gives one field.
std::vector<std::string_view> TabFields(std::string_view value) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = value.find('\t', start);
    fields.push_back(value.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// text with every placeholder replaced by what fill makes of the value it names.
template <class Fill>
std::string ReplacePlaceholders(std::string_view text, std::string_view value, Fill fill) {
  // Scans for {...} pairs from left to right. "{}" takes the whole value, and "{N}" with N of 1 or
  // more takes field N, or an empty string past the last field. Any other braced text, such as
  // "{0}", "{1x}" or "{x}", is copied unchanged. With the value "7\tred", "id={1} c={2} d={3}"
  // becomes "id=7 c=red d=".
  const std::vector<std::string_view> fields = TabFields(value);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('{', i);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    // A { with no later } ends the scan, and the final append copies the rest, that { included.
    if (close == std::string_view::npos) break;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    std::size_t field = 0;
    const bool whole = inside.empty();
    const bool numbered =
        !whole && std::from_chars(inside.data(), inside.data() + inside.size(), field).ptr ==
                      inside.data() + inside.size();
    out += text.substr(i, open - i);
    if (whole) {
      out += fill(value);
    } else if (numbered && field >= 1) {
      out += fill(field <= fields.size() ? fields[field - 1] : std::string_view());
    } else {
      out += text.substr(open, close - open + 1);
    }
    i = close + 1;
  }
  out += text.substr(std::min(i, text.size()));
  return out;
}

// A line is skipped when it holds only spaces, tabs and carriage returns, or when its first other
// character is #.
bool Skipped(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

BatchInput::BatchInput(std::istream& in, std::optional<std::string> each_template)
    : in_(in), template_(std::move(each_template)) {
  // The template is split into words once here; a split error is kept and reported on every filled
  // line.
  if (template_) template_words_ = SplitShellWords(*template_);
}

BatchLine BatchInput::Filled(std::string_view value) const {
  BatchLine line{.number = number_};
  // The record's command is the template text with each placeholder replaced by ShellQuoted's form
  // of its value.
  line.command =
      ReplacePlaceholders(*template_, value, [](std::string_view v) { return ShellQuoted(v); });
  // A template that failed to split still yields a line, with its words holding the error, so each
  // input line reports it instead of the batch stopping.
  if (!template_words_) {
    line.words = Error{"--each: " + template_words_.error().message};
    return line;
  }
  std::vector<std::string> words;
  for (const std::string& word : *template_words_) {
    words.push_back(
        ReplacePlaceholders(word, value, [](std::string_view v) { return std::string(v); }));
  }
  line.words = std::move(words);
  return line;
}

std::optional<BatchLine> BatchInput::Next() {
  std::string text;
  while (std::getline(in_, text)) {
    ++number_;
    // A trailing \r is removed so CRLF files work; number_ has already counted this line, whether
    // it is skipped or not.
    if (text.ends_with('\r')) text.pop_back();
    if (Skipped(text)) continue;
    if (template_) return Filled(text);
    // Skipped has ensured a character other than space, tab and \r, so both first and last are
    // found here.
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    BatchLine line{.number = number_, .command = text.substr(first, last - first + 1)};
    line.words = SplitShellWords(line.command);
    return line;
  }
  return std::nullopt;
}

}  // namespace sn
