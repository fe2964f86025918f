/*
 * Builds a request URL's query string. The parameters already in the URL are decoded, the map's
 * pairs are appended after them, and all are sorted by key and written back escaped, with any
 * fragment kept at the end. unescapeComponent and appendExisting read the old query; WithQuery
 * merges it with the map and rewrites it.
 */
#include "lib/sonaris/query.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "lib/text/hex.h"
#include "lib/text/percent.h"

namespace sn {
namespace {

using Pair = std::pair<std::string, std::string>;

// Undoes form encoding: '+' becomes a blank and '%' with two hex digits becomes one byte. A '%'
// without two following characters, or with digits HexValue rejects, gives nothing.
std::optional<std::string> unescapeComponent(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] != '%') {
      out.push_back(text[i]);
    } else {
      if (i + 2 >= text.size()) return std::nullopt;
      const long byte = HexValue(text.substr(i + 1, 2));
      if (byte < 0) return std::nullopt;
      out.push_back(static_cast<char>(byte));
      i += 2;
    }
  }
  return out;
}

// Parameters a URL already carries; like a lenient form parser, a pair with a
// broken escape is dropped rather than failing the request.
void appendExisting(std::string_view raw, std::vector<Pair>& pairs) {
  while (!raw.empty()) {
    const std::size_t amp = raw.find('&');
    const std::string_view item = raw.substr(0, amp);
    raw = amp == std::string_view::npos ? std::string_view() : raw.substr(amp + 1);
    // Empty items, as in "a=1&&b=2", are skipped.
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    auto key = unescapeComponent(item.substr(0, eq));
    // A key with no '=' gets an empty value.
    auto value = unescapeComponent(eq == std::string_view::npos ? "" : item.substr(eq + 1));
    if (key && value) pairs.emplace_back(std::move(*key), std::move(*value));
  }
}

}  // namespace

std::string EscapeQueryComponent(std::string_view text) {
  return PercentEncode(text, /*blank_as_plus=*/true);
}

std::string WithQuery(std::string_view url, const QueryMap& query) {
  if (query.empty()) return std::string(url);
  const std::size_t hash = url.find('#');
  // The fragment is split off first, so a '?' inside it is not taken for the query.
  const std::string_view fragment = hash == std::string_view::npos ? "" : url.substr(hash);
  std::string_view base = url.substr(0, hash);
  std::vector<Pair> pairs;
  if (const std::size_t mark = base.find('?'); mark != std::string_view::npos) {
    appendExisting(base.substr(mark + 1), pairs);
    base = base.substr(0, mark);
  }
  for (const auto& [key, value] : query) {
    if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
      for (const std::string& element : *list) pairs.emplace_back(key, element);
    } else {
      pairs.emplace_back(key, std::get<std::string>(value));
    }
  }
  // The sort is stable, so a key's old pairs stay before its new ones: "x?b=1&a=2" with {a: "3"}
  // gives "x?a=2&a=3&b=1".
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& a, const Pair& b) { return a.first < b.first; });

  // Old pairs are escaped again from their decoded text, so "a%20b" comes back as "a+b".
  std::string out(base);
  char separator = '?';
  for (const auto& [key, value] : pairs) {
    out.push_back(separator);
    out += EscapeQueryComponent(key);
    out.push_back('=');
    out += EscapeQueryComponent(value);
    separator = '&';
  }
  out.append(fragment);
  return out;
}

}  // namespace sn
