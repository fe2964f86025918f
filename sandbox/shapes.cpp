/*
 * Builds the invented payloads that are not entity lists. Each writer seeds an Rng from
 * RequestSeed, which hashes the route key and the request's params, so the same request always
 * gets the same answer. Values are drawn in the order they are written. Reordering the writes
 * therefore changes every value after the change. SubjectId and ListItemId turn path text or a
 * list position into stable ids. A series is one random walk per metric over a clamped date range.
 */
#include "shapes.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "calendar.h"
#include "entities.h"
#include "names.h"
#include "rng.h"

namespace sandbox {
namespace {

// since is raised to until minus 365 days, so a series never has more than 366 points.
constexpr int kMaxSeriesDays = 366;

// Splits on single blanks. Two blanks in a row give an empty word, while a trailing blank adds
// none: "a  b" gives "a", "", "b".
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    std::size_t blank = text.find(' ');
    words.push_back(text.substr(0, blank));
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  }
  return words;
}

// The path value that says which figures a series holds, when the endpoint has one.
std::string_view SourceOf(const ApiRequest& request) {
  // The first non-empty name in this order wins when a route has several.
  for (std::string_view name : {"source", "stats", "mode", "type", "platform"}) {
    if (!request.Param(name).empty()) return request.Param(name);
  }
  return {};
}

void WritePoints(JsonWriter& w, Rng rng, Day since, Day until) {
  // The walk starts between 1000 and 5,000,000. The daily factor is 1 + drift plus noise of up to
  // ±1%. From 1000, with drift 0.01 and no noise, the next day is 1010 and its diff is 10.
  double value = rng.Real(1000, 5'000'000);
  double drift = rng.Real(-0.004, 0.012);
  std::int64_t previous = 0;
  w.BeginArray();
  for (Day day = since; day <= until; day += std::chrono::days{1}) {
    value *= 1.0 + drift + rng.Real(-0.01, 0.01);
    auto rounded = static_cast<std::int64_t>(value);
    w.BeginObject().Field("date", IsoDate(day)).Field("value", rounded);
    // The first day has nothing to compare with, so its diff is null.
    if (day == since) {
      w.Field("diff", nullptr);
    } else {
      w.Field("diff", rounded - previous);
    }
    w.EndObject();
    previous = rounded;
  }
  w.EndArray();
}

// Each weight is drawn from 0.05 to 1 and divided by their sum, so the shares add up to 1 before
// they are rounded to four places. For example, 0.2 and 0.6 become 0.25 and 0.75. rng is passed by
// reference, so the age draws follow the gender draws.
void WriteWeights(JsonWriter& w, Rng& rng, std::string_view key,
                  std::span<const std::string_view> codes) {
  std::vector<double> weights;
  for (std::size_t i = 0; i < codes.size(); ++i) weights.push_back(rng.Real(0.05, 1));
  double sum = 0;
  for (double weight : weights) sum += weight;
  w.Key(key).BeginArray();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    w.BeginObject().Field("code", codes[i]).Key("weight").Number(weights[i] / sum, 4).EndObject();
  }
  w.EndArray();
}

}  // namespace

std::int64_t SubjectId(std::string_view value) {
  std::int64_t id = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id);
  // Only a whole positive integer is kept. "0", "-5" and "12abc" fall through to the hash, which
  // gives an id from 1000 to 9,000,999.
  if (error == std::errc() && end == value.data() + value.size() && id > 0) return id;
  return static_cast<std::int64_t>(HashText(value) % 9'000'000) + 1000;
}

std::uint64_t RequestSeed(const ApiRequest& request) {
  std::uint64_t seed = HashText(request.key);
  // Each value's hash is chained on the hash of its name and all that came before, so the order of
  // params changes the seed.
  for (const auto& [name, value] : request.params) seed = HashText(value, HashText(name, seed));
  return seed;
}

std::int64_t ListItemId(const ApiRequest& request, int index) {
  // The index times an odd constant is mixed into the seed, so each position gets its own
  // generator, and the id depends only on the request and the index.
  Rng rng(RequestSeed(request) ^ (static_cast<std::uint64_t>(index) * 0xd1b54a32d192ed03ull));
  return rng.Between(1000, 9'999'999);
}

void WriteSeries(JsonWriter& w, const ApiRequest& request, std::string_view metrics) {
  Day until = ParseIsoDate(request.Query("until").value_or("")).value_or(kToday);
  Day since =
      ParseIsoDate(request.Query("since").value_or("")).value_or(until - std::chrono::days{29});
  if (request.Query("latest") == "true") since = until;
  // A since that is later than until gives no points at all, but both dates are still written.
  since = std::max(since, until - std::chrono::days{kMaxSeriesDays - 1});
  Rng rng(RequestSeed(request));
  w.BeginObject();
  if (std::string_view source = SourceOf(request); source.empty()) {
    w.Field("source", nullptr);
  } else {
    w.Field("source", source);
  }
  w.Field("since", IsoDate(since)).Field("until", IsoDate(until)).Key("series").BeginArray();
  for (std::string_view metric : Words(metrics)) {
    w.BeginObject().Field("metric", metric).Key("points");
    // Each metric walks from its own fork of the request's generator.
    WritePoints(w, rng.Fork(metric), since, until);
    w.EndObject();
  }
  w.EndArray().EndObject();
}

void WriteAudience(JsonWriter& w, const ApiRequest& request) {
  static constexpr std::array<std::string_view, 2> kGenders = {"female", "male"};
  static constexpr std::array<std::string_view, 5> kAges = {"13-17", "18-24", "25-34", "35-44",
                                                            "45-64"};
  Rng rng(RequestSeed(request));
  std::optional<Day> date = ParseIsoDate(request.Query("date").value_or(""));
  w.BeginObject().Field("date", IsoDate(date.value_or(kToday)));
  w.Field("followers", rng.Between(1000, 90'000'000))
      .Key("engagement_rate")
      .Number(rng.Real(0.002, 0.09), 4);
  WriteWeights(w, rng, "audience_genders", kGenders);
  WriteWeights(w, rng, "audience_ages", kAges);
  w.Key("top_cities").BeginArray();
  for (int i = 0; i < 5; ++i) {
    const Place& place = PickPlace(rng);
    w.BeginObject().Field("name", place.city).Field("code2", place.country_code);
    w.Key("weight").Number(rng.Real(0.01, 0.2), 4).EndObject();
  }
  w.EndArray().Key("notable_followers").BeginArray();
  for (int i = 0; i < 3; ++i) {
    std::string name = PersonName(rng);
    w.BeginObject().Field("username", Slug(name)).Field("name", name);
    w.Field("followers", rng.Between(50'000, 20'000'000))
        .Field("verified", rng.Chance(0.7))
        .EndObject();
  }
  w.EndArray().EndObject();
}

void WriteIds(JsonWriter& w, const ApiRequest& request) {
  Rng rng(RequestSeed(request));
  w.BeginArray().BeginObject();
  w.Field("sonaris_id", request.Param("type") == "sonaris" ? SubjectId(request.Param("id"))
                                                           : rng.Between(1000, 9'999'999));
  for (std::string_view platform : {"spotify", "itunes", "deezer", "amazon", "youtube", "tivo"}) {
    w.Key(std::string(platform) + "_ids");
    // Each platform is null one time in five.
    if (rng.Chance(0.2)) {
      w.Null();
      continue;
    }
    w.BeginArray();
    // When the request names this platform, its own id is listed first.
    if (platform == request.Param("type")) w.String(request.Param("id"));
    w.String(std::to_string(rng.Between(10'000'000, 999'999'999))).EndArray();
  }
  w.EndObject().EndArray();
}

void WriteUrls(JsonWriter& w, const ApiRequest& request) {
  Rng rng(RequestSeed(request));
  // One handle is shared by every domain's URL.
  std::string handle = Slug(ArtistName(rng));
  w.BeginArray();
  for (std::string_view domain :
       {"spotify", "instagram", "youtube", "tiktok", "wikipedia", "bandcamp"}) {
    w.BeginObject().Field("domain", domain).Key("url").BeginArray();
    w.String("https://" + std::string(domain) + ".example/" + handle).EndArray().EndObject();
  }
  w.EndArray();
}

void WriteDates(JsonWriter& w, const ApiRequest& request) {
  Rng rng(RequestSeed(request));
  w.BeginArray();
  // There are twelve weekly dates back from kToday, each moved back by 0 to 2 days.
  for (int week = 0; week < 12; ++week)
    w.String(IsoDate(kToday - std::chrono::days{7 * week + rng.Between(0, 2)}));
  w.EndArray();
}

void WriteLastUpdated(JsonWriter& w, const ApiRequest& request) {
  Rng rng(RequestSeed(request));
  w.BeginObject().Field("platform", request.Param("platform")).Field("id", request.Param("id"));
  // The minute of the day, from 0 to 1439, sets the time.
  w.Field("last_updated", IsoDateTime(kToday - std::chrono::days{rng.Between(0, 6)},
                                      static_cast<int>(rng.Between(0, 1439))));
  w.Field("tracks_added", rng.Between(0, 12))
      .Field("tracks_removed", rng.Between(0, 8))
      .EndObject();
}

}  // namespace sandbox
