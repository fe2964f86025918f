#include "answers.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "entities.h"
#include "rng.h"
#include "shapes.h"

namespace sandbox {
namespace {

enum class Shape { kEntity, kList, kChart, kSeries, kAudience, kIds, kUrls, kDates, kSearch, kUpdated };

struct Recipe {
  std::string_view key;
  Shape shape;
  EntityWriter entity = nullptr;  // kEntity, kList, kChart
  std::string_view detail = {};   // kChart: the member naming the entity; kSeries: metrics
};

constexpr Recipe kRecipes[] = {
    {"albums_charts", Shape::kSeries, nullptr, "rank"},
    {"albums_metadata", Shape::kEntity, WriteAlbum},
    {"albums_playlists", Shape::kList, WritePlaylistEntry},
    {"albums_stats", Shape::kSeries, nullptr, "value popularity"},
    {"albums_tracks", Shape::kList, WriteTrack},
    {"artists_albums", Shape::kList, WriteAlbum},
    {"artists_career", Shape::kSeries, nullptr, "career_score momentum"},
    {"artists_fan_metrics", Shape::kSeries, nullptr, "followers listeners popularity"},
    {"artists_get_ids", Shape::kIds},
    {"artists_get_urls", Shape::kUrls},
    {"artists_instagram_audience", Shape::kAudience},
    {"artists_instagram_audience_dates", Shape::kDates},
    {"artists_list", Shape::kList, WriteArtist},
    {"artists_metadata", Shape::kEntity, WriteArtist},
    {"artists_milestones", Shape::kList, WriteMilestone},
    {"artists_monthly_listeners", Shape::kList, WriteMarket},
    {"artists_neighbors", Shape::kList, WriteArtist},
    {"artists_playlists", Shape::kList, WritePlaylistEntry},
    {"artists_rank", Shape::kSeries, nullptr, "rank"},
    {"artists_related", Shape::kList, WriteArtist},
    {"artists_riaa", Shape::kList, WriteAward},
    {"artists_social_audience", Shape::kAudience},
    {"artists_tiktok_audience", Shape::kAudience},
    {"artists_top_tracks", Shape::kList, WriteTrack},
    {"artists_tracks", Shape::kList, WriteTrack},
    {"artists_tv_shows", Shape::kList, WriteTvPlacement},
    {"artists_youtube_audience", Shape::kAudience},
    {"artists_youtube_views_and_market", Shape::kList, WriteMarket},
    {"brands_list", Shape::kList, WriteBrand},
    {"brands_list_by_interest", Shape::kList, WriteBrand},
    {"brands_metadata", Shape::kEntity, WriteBrand},
    {"charts_airplay", Shape::kChart, WriteTrack, "track"},
    {"charts_amazon_music", Shape::kChart, WriteTrack, "track"},
    {"charts_apple_music", Shape::kChart, WriteTrack, "track"},
    {"charts_beatport", Shape::kChart, WriteTrack, "track"},
    {"charts_deezer", Shape::kChart, WriteTrack, "track"},
    {"charts_itunes", Shape::kChart, WriteTrack, "track"},
    {"charts_shazam", Shape::kChart, WriteTrack, "track"},
    {"charts_shazam_cities", Shape::kList, WriteCity},
    {"charts_soundcloud", Shape::kChart, WriteTrack, "track"},
    {"charts_spotify_artists", Shape::kChart, WriteArtist, "artist"},
    {"charts_spotify_tracks", Shape::kChart, WriteTrack, "track"},
    {"charts_spotify_tracks_fresh_finds", Shape::kChart, WriteTrack, "track"},
    {"charts_tiktok", Shape::kChart, WriteTrack, "track"},
    {"charts_tiktok_top_tracks", Shape::kChart, WriteTrack, "track"},
    {"charts_twitch", Shape::kChart, WriteArtist, "streamer"},
    {"charts_youtube", Shape::kChart, WriteTrack, "track"},
    {"cities_for_country", Shape::kList, WriteCity},
    {"cities_top_artists", Shape::kChart, WriteArtist, "artist"},
    {"cities_top_tracks", Shape::kChart, WriteTrack, "track"},
    {"curators_fan_metrics", Shape::kSeries, nullptr, "followers"},
    {"curators_linked_urls", Shape::kUrls},
    {"curators_list", Shape::kList, WriteCurator},
    {"curators_metadata", Shape::kEntity, WriteCurator},
    {"curators_playlists", Shape::kList, WritePlaylist},
    {"genres_get", Shape::kEntity, WriteGenre},
    {"genres_list", Shape::kList, WriteGenre},
    {"playlists_evolution", Shape::kSeries, nullptr, "followers tracks_count"},
    {"playlists_journey", Shape::kList, WriteTrackEntry},
    {"playlists_last_updated", Shape::kUpdated},
    {"playlists_list", Shape::kList, WritePlaylist},
    {"playlists_metadata", Shape::kEntity, WritePlaylist},
    {"playlists_progression", Shape::kSeries, nullptr, "followers"},
    {"playlists_similar", Shape::kList, WritePlaylist},
    {"playlists_snapshot", Shape::kList, WriteTrackEntry},
    {"playlists_stats", Shape::kSeries, nullptr, "followers popularity"},
    {"playlists_tracks", Shape::kList, WriteTrackEntry},
    {"radio_airplays", Shape::kList, WriteAirplay},
    {"radio_airplays_entity", Shape::kList, WriteAirplay},
    {"radio_broadcast_markets", Shape::kList, WriteMarket},
    {"radio_list", Shape::kList, WriteStation},
    {"search", Shape::kSearch},
    {"tracks_charts", Shape::kSeries, nullptr, "rank"},
    {"tracks_get_ids", Shape::kIds},
    {"tracks_list", Shape::kList, WriteTrack},
    {"tracks_metadata", Shape::kEntity, WriteTrack},
    {"tracks_milestones", Shape::kList, WriteMilestone},
    {"tracks_playlist_snapshot", Shape::kList, WritePlaylistEntry},
    {"tracks_playlists", Shape::kList, WritePlaylistEntry},
    {"tracks_related", Shape::kList, WriteTrack},
    {"tracks_stats", Shape::kSeries, nullptr, "plays popularity"},
};

constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 1000;

const Recipe* FindRecipe(std::string_view key) {
  for (const Recipe& recipe : kRecipes) {
    if (recipe.key == key) return &recipe;
  }
  return nullptr;
}

int QueryNumber(const ApiRequest& request, std::string_view name, int fallback, int low, int high) {
  std::optional<std::string_view> text = request.Query(name);
  int value = fallback;
  if (text && std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc()) value = fallback;
  return std::clamp(value, low, high);
}

struct Page {
  int offset;
  int limit;
  int total;
  int Count() const { return std::max(0, std::min(limit, total - offset)); }
};

Page PageOf(const ApiRequest& request) {
  Rng rng(RequestSeed(request));
  return Page{.offset = QueryNumber(request, "offset", 0, 0, 1'000'000),
              .limit = QueryNumber(request, "limit", kDefaultLimit, 0, kMaxLimit),
              .total = static_cast<int>(rng.Between(25, 480))};
}

// The item at a position is fixed by the list and the position alone, so pages line up.
Id ItemId(const ApiRequest& request, int index) {
  Rng rng(RequestSeed(request) ^ (static_cast<std::uint64_t>(index) * 0xd1b54a32d192ed03ull));
  return rng.Between(1000, 9'999'999);
}

void WriteChartEntry(JsonWriter& w, const Recipe& recipe, Id id, int rank) {
  Rng rng(HashText("chart", static_cast<std::uint64_t>(id)));
  w.BeginObject().Field("rank", rank);
  if (rng.Chance(0.15)) {
    w.Field("previous_rank", nullptr).Field("weeks_on_chart", 1);
  } else {
    w.Field("previous_rank", std::max<std::int64_t>(1, rank + rng.Between(-12, 12)));
    w.Field("weeks_on_chart", rng.Between(2, 80));
  }
  w.Field("peak_rank", std::max<std::int64_t>(1, rank - rng.Between(0, 20))).Key(recipe.detail);
  recipe.entity(w, id);
  w.EndObject();
}

void WriteRequestEcho(JsonWriter& w, const ApiRequest& request) {
  w.Key("request").BeginObject().Field("endpoint", request.key).Field("path", request.path);
  if (!request.params.empty()) {
    w.Key("params").BeginObject();
    for (const auto& [name, value] : request.params) w.Field(name, value);
    w.EndObject();
  }
  if (request.query.empty()) {
    w.EndObject();
    return;
  }
  w.Key("query").BeginObject();
  // A repeated key (genres[]=1&genres[]=2) echoes as one list.
  std::vector<std::string_view> done;
  for (const auto& [name, value] : request.query) {
    if (std::find(done.begin(), done.end(), name) != done.end()) continue;
    done.push_back(name);
    auto count = std::count_if(request.query.begin(), request.query.end(), [&](const auto& p) { return p.first == name; });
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

void WritePaging(JsonWriter& w, const Page& page) {
  w.Field("total", page.total).Field("offset", page.offset).Field("limit", page.limit);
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
    case Shape::kList:
    case Shape::kChart: {
      Page page = PageOf(request);
      w.BeginArray();
      for (int i = page.offset; i < page.offset + page.Count(); ++i) {
        if (recipe.shape == Shape::kChart) {
          WriteChartEntry(w, recipe, ItemId(request, i), i + 1);
        } else {
          recipe.entity(w, ItemId(request, i));
        }
      }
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

std::optional<std::string> AnswerBody(const ApiRequest& request) {
  const Recipe* recipe = FindRecipe(request.key);
  if (recipe == nullptr) return std::nullopt;
  JsonWriter w;
  w.BeginObject().Key("obj");
  WritePayload(w, *recipe, request);
  WriteRequestEcho(w, request);
  w.EndObject();
  return std::move(w.Out());
}

std::string LargeBody(const ApiRequest& request, std::size_t bytes) {
  JsonWriter w;
  w.Reserve(bytes + 4096);
  w.BeginObject().Key("obj").BeginArray();
  int count = 0;
  while (w.Size() < bytes) WriteTrack(w, ItemId(request, count++));
  w.EndArray();
  WritePaging(w, Page{.offset = 0, .limit = count, .total = count});
  WriteRequestEcho(w, request);
  w.EndObject();
  return std::move(w.Out());
}

}  // namespace sandbox
