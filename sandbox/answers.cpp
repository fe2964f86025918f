/*
 * Builds the sandbox's JSON answer bodies for API requests. AnswerBody looks up the request's
 * endpoint key in a table of recipes, writes the payload under "obj" through the branch for the
 * recipe's shape, then echoes the request under "request". List and chart shapes also add paging
 * members to the top-level object, after "obj". Totals and chart histories come from Rng instances
 * seeded from the request or from an item id, and each item's content comes from the writer
 * function its recipe names. LargeBody fills "obj" with tracks until the body reaches a requested
 * size, then adds the same paging and echo.
 */
#include "answers.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "entities.h"
#include "filters.h"
#include "lib/sonaris/endpoints.h"
#include "rng.h"
#include "search.h"
#include "shapes.h"

namespace sandbox {
namespace {

// Each value selects one branch of WritePayload, which is the only place a shape is acted on.
enum class Shape {
  kEntity,
  kList,
  kChart,
  kSeries,
  kAudience,
  kIds,
  kUrls,
  kDates,
  kSearch,
  kUpdated
};

struct Recipe {
  std::string_view key;
  Shape shape;
  // The kEntity, kList and kChart branches call this without a null check, so a recipe with one of
  // those shapes must set it.
  EntityWriter entity = nullptr;  // kEntity, kList, kChart
  // For kSeries this is a space-separated list of metric names handed to WriteSeries. For kChart,
  // the entity's object is written under this key in every entry.
  std::string_view detail = {};   // kChart: the member naming the entity; kSeries: metrics
};

// Searched linearly by FindRecipe and the first match wins, so a key listed twice would only ever
// use its first entry.
constexpr Recipe kRecipes[] = {
    {sn::endpoints::kAlbumsCharts.key, Shape::kSeries, nullptr, "rank"},
    {sn::endpoints::kAlbumsMetadata.key, Shape::kEntity, WriteAlbum},
    {sn::endpoints::kAlbumsPlaylists.key, Shape::kList, WritePlaylistEntry},
    {sn::endpoints::kAlbumsStats.key, Shape::kSeries, nullptr, "value popularity"},
    {sn::endpoints::kAlbumsTracks.key, Shape::kList, WriteTrack},
    {sn::endpoints::kArtistsAlbums.key, Shape::kList, WriteAlbum},
    {sn::endpoints::kArtistsCareer.key, Shape::kSeries, nullptr, "career_score momentum"},
    {sn::endpoints::kArtistsFanMetrics.key, Shape::kSeries, nullptr,
     "followers listeners popularity"},
    {sn::endpoints::kArtistsGetIds.key, Shape::kIds},
    {sn::endpoints::kArtistsGetUrls.key, Shape::kUrls},
    {sn::endpoints::kArtistsInstagramAudience.key, Shape::kAudience},
    {sn::endpoints::kArtistsInstagramAudienceDates.key, Shape::kDates},
    {sn::endpoints::kArtistsList.key, Shape::kList, WriteArtist},
    {sn::endpoints::kArtistsMetadata.key, Shape::kEntity, WriteArtist},
    {sn::endpoints::kArtistsMilestones.key, Shape::kList, WriteMilestone},
    {sn::endpoints::kArtistsMonthlyListeners.key, Shape::kList, WriteMarket},
    {sn::endpoints::kArtistsNeighbors.key, Shape::kList, WriteArtist},
    {sn::endpoints::kArtistsPlaylists.key, Shape::kList, WritePlaylistEntry},
    {sn::endpoints::kArtistsRank.key, Shape::kSeries, nullptr, "rank"},
    {sn::endpoints::kArtistsRelated.key, Shape::kList, WriteArtist},
    {sn::endpoints::kArtistsRiaa.key, Shape::kList, WriteAward},
    {sn::endpoints::kArtistsSocialAudience.key, Shape::kAudience},
    {sn::endpoints::kArtistsTiktokAudience.key, Shape::kAudience},
    {sn::endpoints::kArtistsTopTracks.key, Shape::kList, WriteTrack},
    {sn::endpoints::kArtistsTracks.key, Shape::kList, WriteTrack},
    {sn::endpoints::kArtistsTvShows.key, Shape::kList, WriteTvPlacement},
    {sn::endpoints::kArtistsYoutubeAudience.key, Shape::kAudience},
    {sn::endpoints::kArtistsYoutubeViewsAndMarket.key, Shape::kList, WriteMarket},
    {sn::endpoints::kBrandsList.key, Shape::kList, WriteBrand},
    {sn::endpoints::kBrandsListByInterest.key, Shape::kList, WriteBrand},
    {sn::endpoints::kBrandsMetadata.key, Shape::kEntity, WriteBrand},
    {sn::endpoints::kChartsAirplay.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsAmazonMusic.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsAppleMusic.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsBeatport.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsDeezer.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsItunes.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsShazam.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsShazamCities.key, Shape::kList, WriteCity},
    {sn::endpoints::kChartsSoundcloud.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsSpotifyArtists.key, Shape::kChart, WriteArtist, "artist"},
    {sn::endpoints::kChartsSpotifyTracks.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsSpotifyTracksFreshFinds.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsTiktok.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsTiktokTopTracks.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kChartsTwitch.key, Shape::kChart, WriteArtist, "streamer"},
    {sn::endpoints::kChartsYoutube.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kCitiesForCountry.key, Shape::kList, WriteCity},
    {sn::endpoints::kCitiesTopArtists.key, Shape::kChart, WriteArtist, "artist"},
    {sn::endpoints::kCitiesTopTracks.key, Shape::kChart, WriteTrack, "track"},
    {sn::endpoints::kCuratorsFanMetrics.key, Shape::kSeries, nullptr, "followers"},
    {sn::endpoints::kCuratorsLinkedUrls.key, Shape::kUrls},
    {sn::endpoints::kCuratorsList.key, Shape::kList, WriteCurator},
    {sn::endpoints::kCuratorsMetadata.key, Shape::kEntity, WriteCurator},
    {sn::endpoints::kCuratorsPlaylists.key, Shape::kList, WritePlaylist},
    {sn::endpoints::kGenresGet.key, Shape::kEntity, WriteGenre},
    {sn::endpoints::kGenresList.key, Shape::kList, WriteGenre},
    {sn::endpoints::kPlaylistsEvolution.key, Shape::kSeries, nullptr, "followers tracks_count"},
    {sn::endpoints::kPlaylistsJourney.key, Shape::kList, WriteTrackEntry},
    {sn::endpoints::kPlaylistsLastUpdated.key, Shape::kUpdated},
    {sn::endpoints::kPlaylistsList.key, Shape::kList, WritePlaylist},
    {sn::endpoints::kPlaylistsMetadata.key, Shape::kEntity, WritePlaylist},
    {sn::endpoints::kPlaylistsProgression.key, Shape::kSeries, nullptr, "followers"},
    {sn::endpoints::kPlaylistsSimilar.key, Shape::kList, WritePlaylist},
    {sn::endpoints::kPlaylistsSnapshot.key, Shape::kList, WriteTrackEntry},
    {sn::endpoints::kPlaylistsStats.key, Shape::kSeries, nullptr, "followers popularity"},
    {sn::endpoints::kPlaylistsTracks.key, Shape::kList, WriteTrackEntry},
    {sn::endpoints::kRadioAirplays.key, Shape::kList, WriteAirplay},
    {sn::endpoints::kRadioAirplaysEntity.key, Shape::kList, WriteAirplay},
    {sn::endpoints::kRadioBroadcastMarkets.key, Shape::kList, WriteMarket},
    {sn::endpoints::kRadioList.key, Shape::kList, WriteStation},
    {sn::endpoints::kSearch.key, Shape::kSearch},
    {sn::endpoints::kTracksCharts.key, Shape::kSeries, nullptr, "rank"},
    {sn::endpoints::kTracksGetIds.key, Shape::kIds},
    {sn::endpoints::kTracksList.key, Shape::kList, WriteTrack},
    {sn::endpoints::kTracksMetadata.key, Shape::kEntity, WriteTrack},
    {sn::endpoints::kTracksMilestones.key, Shape::kList, WriteMilestone},
    {sn::endpoints::kTracksPlaylistSnapshot.key, Shape::kList, WritePlaylistEntry},
    {sn::endpoints::kTracksPlaylists.key, Shape::kList, WritePlaylistEntry},
    {sn::endpoints::kTracksRelated.key, Shape::kList, WriteTrack},
    {sn::endpoints::kTracksStats.key, Shape::kSeries, nullptr, "plays popularity"},
};

// Default page size when "limit" is absent or unparsable, and the cap applied to any limit asked
// for.
constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 1000;

// An endpoint without a recipe of its own answers a plain series, so a new
// command has something to show before it gets one.
constexpr Recipe kFallbackRecipe = {{}, Shape::kSeries, nullptr, "value"};

// A linear scan is enough for a table of this size.
const Recipe& FindRecipe(std::string_view key) {
  for (const Recipe& recipe : kRecipes) {
    if (recipe.key == key) return recipe;
  }
  return kFallbackRecipe;
}

// An absent or unparsable value gives the fallback, and the result is always clamped. With a
// fallback of 10 and a range of 0..1000, "abc" gives 10, "5000" gives 1000 and "-3" gives 0.
// from_chars stops at the first non-digit, so "12abc" reads as 12.
int QueryNumber(const ApiRequest& request, std::string_view name, int fallback, int low, int high) {
  std::optional<std::string_view> text = request.Query(name);
  int value = fallback;
  if (text && std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc())
    value = fallback;
  return std::clamp(value, low, high);
}

// Count is how many items this page holds: with offset 470, limit 20 and total 480 it is 10, and
// with an offset past the total it is 0, never negative.
struct Page {
  int offset;
  int limit;
  int total;
  int Count() const { return std::max(0, std::min(limit, total - offset)); }
};

// total is drawn from an Rng seeded with RequestSeed, so the list length follows from the request,
// not from the page asked for.
Page PageOf(const ApiRequest& request) {
  Rng rng(RequestSeed(request));
  return Page{.offset = QueryNumber(request, "offset", 0, 0, 1'000'000),
              .limit = QueryNumber(request, "limit", kDefaultLimit, 0, kMaxLimit),
              .total = static_cast<int>(rng.Between(25, 480))};
}

// The Rng is seeded by the item id alone, so an item's chart history depends on its id and its
// rank, not on the page it appears on.
void WriteChartEntry(JsonWriter& w, const Recipe& recipe, Id id, int rank) {
  Rng rng(HashText("chart", static_cast<std::uint64_t>(id)));
  w.BeginObject().Field("rank", rank);
  // In about 15% of entries the item is new: it has no previous rank and has been on the chart for
  // one week.
  if (rng.Chance(0.15)) {
    w.Field("previous_rank", nullptr).Field("weeks_on_chart", 1);
  } else {
    // The previous rank moves up to 12 places either way but is floored at 1. For example, rank 3
    // with a draw of -12 gives max(1, -9) = 1.
    w.Field("previous_rank", std::max<std::int64_t>(1, rank + rng.Between(-12, 12)));
    w.Field("weeks_on_chart", rng.Between(2, 80));
  }
  // The peak is never below the current rank in position: it is rank minus 0..20, floored at 1.
  // The entity writer must then write exactly one value, which completes the key just written.
  w.Field("peak_rank", std::max<std::int64_t>(1, rank - rng.Between(0, 20))).Key(recipe.detail);
  recipe.entity(w, id);
  w.EndObject();
}

// Writes the members of "request" and closes that object on both paths. The caller supplies the
// enclosing top-level object.
void WriteRequestEcho(JsonWriter& w, const ApiRequest& request) {
  w.Key("request").BeginObject().Field("endpoint", request.key).Field("path", request.path);
  if (!request.params.empty()) {
    w.Key("params").BeginObject();
    for (const auto& [name, value] : request.params) w.Field(name, value);
    w.EndObject();
  }
  // The early return has to close "request" itself, because the close at the end also closes
  // "query".
  if (request.query.empty()) {
    w.EndObject();
    return;
  }
  w.Key("query").BeginObject();
  // A repeated key (genres[]=1&genres[]=2) echoes as one list.
  std::vector<std::string_view> done;
  // Each name is written once, where it first appears. For example, genres[]=1&genres[]=2&limit=5
  // echoes as "genres[]": ["1","2"] and "limit": "5". Repeated names are found by rescanning the
  // whole query.
  for (const auto& [name, value] : request.query) {
    if (std::find(done.begin(), done.end(), name) != done.end()) continue;
    done.push_back(name);
    auto count = std::count_if(request.query.begin(), request.query.end(),
                               [&key = name](const auto& p) { return p.first == key; });
    if (count == 1) {
      w.Field(name, value);
      continue;
    }
    w.Key(name).BeginArray();
    for (const auto& [other, other_value] : request.query) {
      if (other == name) w.String(other_value);
    }
    w.EndArray();
  }
  w.EndObject().EndObject();
}

// These members go into the enclosing top-level object, after the array that "obj" holds.
void WritePaging(JsonWriter& w, const Page& page) {
  w.Field("total", page.total).Field("offset", page.offset).Field("limit", page.limit);
  // next_offset is null once this page reaches the end. With total 25, offset 20 and limit 10,
  // Count is 5 and 25 is not below 25, so it is null; with offset 0 it would be 10.
  if (page.offset + page.Count() < page.total) {
    w.Field("next_offset", page.offset + page.Count());
  } else {
    w.Field("next_offset", nullptr);
  }
}

void WritePayload(JsonWriter& w, const Recipe& recipe, const ApiRequest& request) {
  switch (recipe.shape) {
    case Shape::kEntity:
      recipe.entity(w, SubjectId(request.Param("id")));
      return;
    case Shape::kList: {
      // PageOf's total is only the length asked of ListIds. What ListIds returns replaces it, so i
      // stays below ids.size(): Count never exceeds total minus offset, and offset is at least 0.
      Page page = PageOf(request);
      std::vector<Id> ids = ListIds(request, recipe.entity, page.total);
      page.total = static_cast<int>(ids.size());
      w.BeginArray();
      for (int i = page.offset; i < page.offset + page.Count(); ++i) recipe.entity(w, ids[i]);
      w.EndArray();
      WritePaging(w, page);
      return;
    }
    case Shape::kChart: {
      Page page = PageOf(request);
      w.BeginArray();
      // Ranks are 1-based positions across pages, so an offset of 20 gives ranks 21 onwards.
      for (int i = page.offset; i < page.offset + page.Count(); ++i)
        WriteChartEntry(w, recipe, ListItemId(request, i), i + 1);
      w.EndArray();
      WritePaging(w, page);
      return;
    }
    case Shape::kSeries:
      return WriteSeries(w, request, recipe.detail);
    case Shape::kAudience:
      return WriteAudience(w, request);
    case Shape::kIds:
      return WriteIds(w, request);
    case Shape::kUrls:
      return WriteUrls(w, request);
    case Shape::kDates:
      return WriteDates(w, request);
    case Shape::kSearch:
      return WriteSearch(w, request);
    case Shape::kUpdated:
      return WriteLastUpdated(w, request);
  }
}

}  // namespace

// Produces {"obj": payload, then any paging members, then "request": echo}. The unknown-key
// fallback means every key gets some payload.
std::string AnswerBody(const ApiRequest& request) {
  JsonWriter w;
  w.BeginObject().Key("obj");
  WritePayload(w, FindRecipe(request.key), request);
  WriteRequestEcho(w, request);
  w.EndObject();
  return std::move(w.Out());
}

// The body overshoots bytes by at most one track plus the closing members. If bytes is already
// reached, no track is written, count stays 0 and next_offset is null.
std::string LargeBody(const ApiRequest& request, std::size_t bytes) {
  JsonWriter w;
  // Room is reserved past bytes for the last track, the paging and the echo.
  w.Reserve(bytes + 4096);
  w.BeginObject().Key("obj").BeginArray();
  int count = 0;
  while (w.Size() < bytes) WriteTrack(w, ListItemId(request, count++));
  w.EndArray();
  WritePaging(w, Page{.offset = 0, .limit = count, .total = count});
  WriteRequestEcho(w, request);
  w.EndObject();
  return std::move(w.Out());
}

}  // namespace sandbox
