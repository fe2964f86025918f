/*
 * Narrows and orders a list request's ids by writing each candidate entity to JSON, reading it
 * back and testing its members. ConditionsOf turns known parameters into one Condition per
 * criterion, Passes tests an entity against one of them through Compare, and ListIds walks the
 * endpoint's id stream, keeps the first passing ids and stable-sorts them when sortColumn is
 * present. With neither filters nor sortColumn, no entity is read.
 */
#include "filters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "entity_reader.h"
#include "shapes.h"

namespace sandbox {
namespace {

enum class Test { kEquals, kAtLeast, kAtMost };

// Which member of an entity a request parameter speaks of. A repeated parameter
// (platforms[]=a&platforms[]=b) passes an entity that equals any of its values.
struct Criterion {
  std::string_view parameter;
  std::string_view member;
  Test test;
};

// Two parameters can read one member, but each still forms its own condition, so code2 and
// country_code sent together must both pass.
constexpr Criterion kCriteria[] = {
    {"code2", "code2", Test::kEquals},
    {"country_code", "code2", Test::kEquals},
    {"platform", "platform", Test::kEquals},
    {"platforms[]", "platform", Test::kEquals},
    {"stars[]", "stars", Test::kEquals},
    {"editorial", "editorial", Test::kEquals},
    {"verified", "verified", Test::kEquals},
    {"min_score", "score", Test::kAtLeast},
    {"max_score", "score", Test::kAtMost},
    {"min_spotify_plays", "streams", Test::kAtLeast},
    {"max_spotify_plays", "streams", Test::kAtMost},
    {"min_tiktok_posts", "tiktok_posts", Test::kAtLeast},
    {"max_tiktok_posts", "tiktok_posts", Test::kAtMost},
    {"min_release_date", "release_date", Test::kAtLeast},
    {"max_release_date", "release_date", Test::kAtMost},
};

// How far a filter looks along the endpoint's stream of entities.
constexpr int kFilterReach = 8000;

struct Condition {
  const Criterion* criterion;
  std::vector<std::string_view> values;  // any of them
};

// Case folding covers ASCII only: Spotify matches spotify, but the bytes of a multi-byte letter
// must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// -1, 0 or 1 as the member is below, equal to or above the value; nothing when they
// cannot be compared (a null, a number against a word).
std::optional<int> Compare(simdjson::dom::element member, std::string_view value) {
  // Equality ignores case but order does not. YYYY-MM-DD dates compare as text in calendar order,
  // which is how the release-date bounds work.
  if (member.is_string()) {
    std::string_view text = member.get_string().value_unsafe();
    if (SameText(text, value)) return 0;
    return text < value ? -1 : 1;
  }
  if (member.is_bool()) {
    if (value != "true" && value != "false") return std::nullopt;
    // A mismatched bool gives 1 and never -1.
    return member.get_bool().value_unsafe() == (value == "true") ? 0 : 1;
  }
  if (member.is_number()) {
    double number = 0;
    if (member.get_double().get(number) != simdjson::SUCCESS) return std::nullopt;
    char* end = nullptr;
    std::string text(value);
    double wanted = std::strtod(text.c_str(), &end);
    // The whole value must be a number, so "12k" or an empty value leaves the pair incomparable,
    // and every test then fails.
    if (text.empty() || *end != '\0') return std::nullopt;
    return number < wanted ? -1 : (number > wanted ? 1 : 0);
  }
  return std::nullopt;
}

// An entity without the member passes: the filter is one its kind cannot honour.
bool Passes(simdjson::dom::element entity, const Condition& condition) {
  simdjson::dom::element member;
  if (entity[condition.criterion->member].get(member) != simdjson::SUCCESS) return true;
  return std::any_of(condition.values.begin(), condition.values.end(), [&](std::string_view v) {
    std::optional<int> order = Compare(member, v);
    switch (condition.criterion->test) {
      case Test::kEquals:
        return order == 0;
      // A null member, such as a missing tiktok_posts count, is incomparable and so fails every
      // min_ and max_ bound.
      case Test::kAtLeast:
        return order.has_value() && *order >= 0;
      case Test::kAtMost:
        return order.has_value() && *order <= 0;
    }
    return false;
  });
}

std::vector<Condition> ConditionsOf(const ApiRequest& request) {
  std::vector<Condition> conditions;
  auto add = [&](std::string_view name, std::string_view value) {
    for (const Criterion& criterion : kCriteria) {
      if (criterion.parameter != name) continue;
      auto same = std::find_if(conditions.begin(), conditions.end(),
                               [&](const Condition& c) { return c.criterion == &criterion; });
      if (same == conditions.end()) {
        conditions.push_back({&criterion, {value}});
      } else {
        same->values.push_back(value);
      }
    }
  };
  // Path parameters are read before query ones; a name given several times adds values to its one
  // condition.
  for (const auto& [name, value] : request.params) add(name, value);
  for (const auto& [name, value] : request.query) add(name, value);
  return conditions;
}

// The member a sortColumn names: a member of its own name, or the one its min_ filter reads
// (sortColumn=spotify_plays sorts by streams).
std::string SortMember(std::string_view column) {
  std::string min_filter = "min_" + std::string(column);
  for (const Criterion& criterion : kCriteria) {
    if (criterion.parameter == min_filter) return std::string(criterion.member);
  }
  // A column with no min_ filter, such as followers, names its member directly.
  return std::string(column);
}

double SortKey(simdjson::dom::element entity, const std::string& member) {
  double key = 0;
  // A missing, null or non-numeric member sorts as -infinity: last when descending, first when
  // ascending.
  if (entity[member].get_double().get(key) != simdjson::SUCCESS) return -INFINITY;
  return key;
}

}  // namespace

std::vector<Id> ListIds(const ApiRequest& request, EntityWriter entity, int length) {
  std::vector<Condition> conditions = ConditionsOf(request);
  std::optional<std::string_view> column = request.Query("sortColumn");
  std::vector<Id> ids;
  if (conditions.empty() && !column) {
    for (int i = 0; i < length; ++i) ids.push_back(ListItemId(request, i));
    return ids;
  }

  std::string sort_member = column ? SortMember(*column) : std::string();
  std::vector<std::pair<double, Id>> kept;
  EntityReader reader;
  // Without filters every entry passes, so reading length entries is enough; with filters up to
  // kFilterReach entries are read, and the loop stops once length of them pass.
  const int reach = conditions.empty() ? length : kFilterReach;
  for (int i = 0; i < reach && static_cast<int>(kept.size()) < length; ++i) {
    Id id = ListItemId(request, i);
    simdjson::dom::element object = reader.Read(entity, id);
    if (!std::all_of(conditions.begin(), conditions.end(),
                     [&](const Condition& c) { return Passes(object, c); }))
      continue;
    kept.emplace_back(column ? SortKey(object, sort_member) : 0.0, id);
  }
  if (column) {
    // Descending unless sortOrderDesc is exactly false, so an absent parameter sorts high to low;
    // the stable sort keeps stream order among equal keys.
    const bool descending = request.Query("sortOrderDesc") != "false";
    std::stable_sort(kept.begin(), kept.end(), [descending](const auto& a, const auto& b) {
      return descending ? a.first > b.first : a.first < b.first;
    });
  }
  for (const auto& [key, id] : kept) ids.push_back(id);
  return ids;
}

}  // namespace sandbox
