#include "lib/sonaris/endpoints.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lib/text/percent.h"

namespace sn {

std::string EscapePathSegment(std::string_view value) {
  // "." and ".." are dot segments that HTTP clients resolve away, taking the
  // segment before them along; encoded, they stay a value.
  if (value == "." || value == "..") return value.size() == 1 ? "%2E" : "%2E%2E";
  return PercentEncode(value, /*blank_as_plus=*/false);
}

namespace {

bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

struct Fill {
  std::size_t pos;
  std::size_t length;
  std::string text;
};

// The first occurrence of a placeholder as a whole name (":stat" must not hit
// ":status"), skipping spots an earlier placeholder already took.
std::size_t findPlaceholder(std::string_view path_template, std::string_view placeholder,
                            const std::vector<Fill>& taken) {
  for (std::size_t pos = path_template.find(placeholder); pos != std::string_view::npos;
       pos = path_template.find(placeholder, pos + 1)) {
    const std::size_t end = pos + placeholder.size();
    if (end < path_template.size() && isNameChar(path_template[end])) continue;
    const bool overlaps = std::any_of(taken.begin(), taken.end(), [&](const Fill& fill) {
      return pos < fill.pos + fill.length && fill.pos < end;
    });
    if (!overlaps) return pos;
  }
  return std::string_view::npos;
}

}  // namespace

std::string FillPath(std::string_view path_template, const PathValues& values) {
  // Positions are found in the template alone, so text inside a value is never
  // taken for a placeholder.
  std::vector<Fill> fills;
  for (const auto& [placeholder, value] : values) {
    const std::size_t pos = findPlaceholder(path_template, placeholder, fills);
    if (pos != std::string_view::npos) {
      fills.push_back({pos, placeholder.size(), EscapePathSegment(value)});
    }
  }
  std::sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.pos < b.pos; });
  std::string path;
  std::size_t copied = 0;
  for (const Fill& fill : fills) {
    path.append(path_template.substr(copied, fill.pos - copied));
    path.append(fill.text);
    copied = fill.pos + fill.length;
  }
  path.append(path_template.substr(copied));
  return path;
}

}  // namespace sn
