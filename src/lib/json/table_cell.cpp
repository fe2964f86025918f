/*
 * Appends csv or tsv cells to a string. Texts that start like a formula get a "'" guard, while
 * values never do. Csv puts a cell in quotes when it holds a comma, quote or line break, and
 * doubles its quotes. Tsv escapes tab, carriage return, line feed and backslash instead. A text
 * still in JSON's written form is copied as it stands whenever its escapes and commas allow.
 */
#include "lib/json/table_cell.h"

#include <algorithm>
#include <array>

#include "lib/json/strings.h"

namespace sn {
namespace {

bool StartsLikeFormula(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// The bytes that make a csv cell quoted, by their value: one look each.
constexpr std::array<bool, 256> kQuotedByte = [] {
  std::array<bool, 256> quoted{};
  for (const char c : {',', '"', '\n', '\r'}) quoted[static_cast<unsigned char>(c)] = true;
  return quoted;
}();

// The bytes of a text as JSON writes it that make it more than a copy: an
// escape, and for csv a comma (quotes and line breaks stand escaped there).
constexpr std::array<bool, 256> kCsvWrittenByte = [] {
  std::array<bool, 256> special{};
  // In written JSON a quote or line break only shows up as a backslash escape, so comma and
  // backslash are the only bytes that matter.
  special[','] = special['\\'] = true;
  return special;
}();

void AppendCsv(std::string_view guard, std::string_view text, std::string& out) {
  const bool plain = std::none_of(
      text.begin(), text.end(), [](char c) { return kQuotedByte[static_cast<unsigned char>(c)]; });
  if (plain) {
    out += guard;
    out += text;
    return;
  }
  // The guard goes inside the quotes. Each quote is copied together with the text before it, then
  // written a second time, so a"b becomes "a""b".
  out += '"';
  out += guard;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t quote = text.find('"', at);
    out += text.substr(at, quote == std::string_view::npos ? quote : quote + 1 - at);
    if (quote == std::string_view::npos) break;
    out += '"';
    at = quote + 1;
  }
  out += '"';
}

// The guard is never escaped. A tab inside the text is written as the two characters \t.
void AppendTsv(std::string_view guard, std::string_view text, std::string& out) {
  out += guard;
  std::size_t plain = 0;  // the start of what is not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* escape = c == '\t'   ? "\\t"
                         : c == '\n' ? "\\n"
                         : c == '\r' ? "\\r"
                         : c == '\\' ? "\\\\"
                                     : nullptr;
    if (escape == nullptr) continue;
    out += text.substr(plain, i - plain);
    out += escape;
    plain = i + 1;
  }
  out += text.substr(plain);
}

void AppendCell(std::string_view guard, std::string_view text, TableKind kind, std::string& out) {
  if (kind == TableKind::kCsv) {
    AppendCsv(guard, text, out);
  } else {
    AppendTsv(guard, text, out);
  }
}

}  // namespace

void AppendTextCell(std::string_view text, TableKind kind, std::string& out) {
  AppendCell(StartsLikeFormula(text) ? "'" : "", text, kind, out);
}

void AppendJsonTextCell(std::string_view written, TableKind kind, std::string& out,
                        std::string& scratch) {
  // Tsv only has to look for escapes, since JSON forbids raw tabs and line breaks inside a string.
  const bool copied =
      kind == TableKind::kCsv
          ? std::none_of(written.begin(), written.end(),
                         [](char c) { return kCsvWrittenByte[static_cast<unsigned char>(c)]; })
          : written.find('\\') == std::string_view::npos;
  if (copied && !StartsLikeFormula(written)) {
    out += written;
  } else if (written.find('\\') == std::string_view::npos) {
    AppendTextCell(written, kind, out);
  } else {
    // DecodeJsonString reads up to the next '"'. This means written must still be followed by its
    // closing quote.
    scratch = DecodeJsonString(written.data());
    AppendTextCell(scratch, kind, out);
  }
}

void AppendValueCell(std::string_view text, TableKind kind, std::string& out) {
  AppendCell("", text, kind, out);
}

}  // namespace sn
