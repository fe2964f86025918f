/*
 * Checks the program's table of API operation names and path templates against a list written
 * here. It also checks FillPath, which puts values into a template's ":name" placeholders and
 * escapes each value so it stays inside its own path segment. Slashes, query and fragment marks,
 * blanks, control and non-ASCII bytes, sub-delimiters and segments made only of dots are
 * percent-encoded, while letters, digits and "-._~" stay. Placeholders match by whole name, only
 * their first occurrence is filled, and a filled value is never searched for further placeholders.
 */
#include "lib/sonaris/endpoints.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sn {
namespace {

// Written out separately from the program's table, so a typo in either shows.
const std::vector<std::pair<std::string, std::string>> kExpectedPaths = {
      {"token", "/api/token"},
      {"albums_charts", "/api/album/:id/:type/charts"},
      {"albums_metadata", "/api/album/:id"},
      {"albums_playlists", "/api/album/:id/:platform/:status/playlists"},
      {"albums_stats", "/api/album/:id/:platform/:stats"},
      {"albums_tracks", "/api/album/:id/tracks"},
      {"brands_metadata", "/api/brand/:id"},
      {"brands_list", "/api/brand/list"},
      {"brands_list_by_interest", "/api/brand/list/by/interest"},
      {"artists_albums", "/api/artist/:id/albums"},
      {"artists_rank", "/api/artist/:id/artist-rank"},
      {"artists_career", "/api/artist/:id/career"},
      {"artists_fan_metrics", "/api/artist/:id/stat/:source"},
      {"artists_get_ids", "/api/artist/:type/:id/get-ids"},
      {"artists_riaa", "/api/artist/:id/riaa"},
      {"artists_list", "/api/artist/list/filter"},
      {"artists_instagram_audience_dates", "/api/artist/:id/instagram-audience-stats/dates"},
      {"artists_instagram_audience", "/api/artist/:id/instagram-audience-stats"},
      {"artists_metadata", "/api/artist/:id"},
      {"artists_milestones", "/api/artist/:id/milestones"},
      {"artists_neighbors", "/api/artist/:id/neighboring-artists"},
      {"artists_playlists", "/api/artist/:id/:platform/:status/playlists"},
      {"artists_related", "/api/artist/:id/relatedartists"},
      {"artists_get_urls", "/api/artist/:id/urls"},
      {"artists_social_audience", "/api/artist/:id/social-audience-stats"},
      {"artists_monthly_listeners", "/api/artist/:id/where-people-listen"},
      {"artists_tv_shows", "/api/artist/:id/tvmaze"},
      {"artists_tiktok_audience", "/api/artist/:id/tiktok-audience-stats"},
      {"artists_top_tracks", "/api/artist/:id/top-tracks/:source"},
      {"artists_tracks", "/api/artist/:id/tracks"},
      {"artists_youtube_audience", "/api/artist/:id/youtube-audience-stats"},
      {"artists_youtube_views_and_market", "/api/artist/:id/market-coverage-views/youtube"},
      {"cities_top_artists", "/api/city/:id/:source/top-artists"},
      {"cities_top_tracks", "/api/city/:id/:source/top-tracks"},
      {"cities_for_country", "/api/cities"},
      {"curators_list", "/api/curator/:platform/lists"},
      {"curators_fan_metrics", "/api/curator/:platform/:id/stat/:source"},
      {"curators_metadata", "/api/curator/:platform/:id"},
      {"curators_playlists", "/api/curator/:platform/:id/playlists"},
      {"curators_linked_urls", "/api/curator/:platform/:id/urls"},
      {"charts_airplay", "/api/charts/airplay/:chart_type"},
      {"charts_amazon_music", "/api/charts/amazon/:chart_type"},
      {"charts_apple_music", "/api/charts/applemusic/:chart_type"},
      {"charts_beatport", "/api/charts/beatport"},
      {"charts_deezer", "/api/charts/deezer"},
      {"charts_shazam_cities", "/api/charts/shazam/:country_code/cities"},
      {"charts_shazam", "/api/charts/shazam"},
      {"charts_soundcloud", "/api/charts/soundcloud"},
      {"charts_spotify_artists", "/api/charts/spotify/artists"},
      {"charts_spotify_tracks_fresh_finds", "/api/charts/spotify/freshfind"},
      {"charts_spotify_tracks", "/api/charts/spotify"},
      {"charts_tiktok_top_tracks", "/api/charts/tiktok/top-tracks-stats"},
      {"charts_tiktok", "/api/charts/tiktok/tracks"},
      {"charts_twitch", "/api/charts/twitch/users"},
      {"charts_youtube", "/api/charts/youtube/:chart_type"},
      {"charts_itunes", "/api/charts/itunes/:chart_type"},
      {"genres_get", "/api/genres/:id"},
      {"genres_list", "/api/genres"},
      {"playlists_metadata", "/api/playlist/:platform/:id"},
      {"playlists_evolution", "/api/playlist/by/:type/:id/evolution"},
      {"playlists_journey", "/api/playlist/:platform/:id/journey-progression/journey"},
      {"playlists_progression", "/api/playlist/:platform/:id/journey-progression/progression"},
      {"playlists_last_updated", "/api/playlist/:platform/:id/updated"},
      {"playlists_list", "/api/playlist/:platform/lists"},
      {"playlists_similar", "/api/playlist/:platform/:id/similarplaylists"},
      {"playlists_snapshot", "/api/playlist/:platform/:id/snapshot"},
      {"playlists_stats", "/api/playlist/:platform/:id/stats"},
      {"playlists_tracks", "/api/playlist/:platform/:id/:span/tracks"},
      {"radio_list", "/api/radio/station-list"},
      {"radio_airplays", "/api/radio/:type/:id/airplays"},
      {"radio_airplays_entity", "/api/radio/:type/:id/airplay-totals/:entity"},
      {"radio_broadcast_markets", "/api/radio/:type/:id/broadcast-markets"},
      {"search", "/api/search"},
      {"tracks_charts", "/api/track/:id/:type/charts"},
      {"tracks_get_ids", "/api/track/:type/:id/get-ids"},
      {"tracks_list", "/api/track/list/filter"},
      {"tracks_metadata", "/api/track/:id"},
      {"tracks_milestones", "/api/track/:id/milestones"},
      {"tracks_playlist_snapshot", "/api/track/:id/:platform/playlists/snapshot"},
      {"tracks_playlists", "/api/track/:id/:platform/:status/playlists"},
      {"tracks_related", "/api/track/:id/relatedTracks"},
      {"tracks_stats", "/api/track/:id/:platform/stats/:mode"},
};

// The size check catches entries the program's table has beyond this list. The lookup by key
// catches a path that is wrong or missing.
TEST(EndpointPaths, HoldsExactlyTheKnownOperations) {
  EXPECT_EQ(EndpointPaths().size(), kExpectedPaths.size());
  for (const auto& [key, path] : kExpectedPaths) {
    // The key is streamed so a failure names the operation whose path differs.
    EXPECT_EQ(EndpointPath(key), path) << key;
  }
}

// Two calls return references to the same object, so the table is kept rather than rebuilt for
// each call.
TEST(EndpointPaths, IsBuiltOnce) { EXPECT_EQ(&EndpointPaths(), &EndpointPaths()); }

// One row of the FillPath table: the template, the placeholder names (with their leading colon)
// paired with values in the order passed, and the path expected back.
struct FillCase {
  std::string name;
  std::string path_template;
  std::vector<std::pair<std::string, std::string>> values;
  std::string expected;
};

// FillPath takes its values as a braced list, so each count of pairs is spelled out. The rows hold
// no more than two, and a row with none reaches the default, which passes an empty list.
std::string fill(const FillCase& c) {
  switch (c.values.size()) {
    case 1:
      return FillPath(c.path_template, {{c.values[0].first, c.values[0].second}});
    case 2:
      return FillPath(c.path_template, {{c.values[0].first, c.values[0].second},
                                        {c.values[1].first, c.values[1].second}});
    default:
      return FillPath(c.path_template, {});
  }
}

// Worked example: with ":id" set to "a/b", "/api/album/:id/tracks" gives
// "/api/album/a%2Fb/tracks", so the value cannot add a segment. A value of ".." or "." has every
// dot encoded, yet "..a." keeps its dots. The colon is escaped too, as in "%3Atype", which is why
// a filled value is not read as the next placeholder.
TEST(FillPath, KeepsEachValueInsideItsSegment) {
  const std::vector<FillCase> cases = {
      {"plain values", "/api/artist/:type/:id/get-ids", {{":type", "spotify"}, {":id", "123"}},
       "/api/artist/spotify/123/get-ids"},
      {"order of the values does not matter", "/api/artist/:type/:id/get-ids",
       {{":id", "123"}, {":type", "spotify"}}, "/api/artist/spotify/123/get-ids"},
      {"no placeholders", "/api/search", {}, "/api/search"},
      {"empty value leaves an empty segment", "/api/album/:id/tracks", {{":id", ""}},
       "/api/album//tracks"},
      {"slash", "/api/album/:id/tracks", {{":id", "a/b"}}, "/api/album/a%2Fb/tracks"},
      {"query and fragment marks", "/api/album/:id", {{":id", "?x#y%"}},
       "/api/album/%3Fx%23y%25"},
      {"dot segment", "/api/album/:id/tracks", {{":id", ".."}}, "/api/album/%2E%2E/tracks"},
      {"single dot segment", "/api/album/:id/tracks", {{":id", "."}}, "/api/album/%2E/tracks"},
      {"dots inside a value stay", "/api/album/:id", {{":id", "..a."}}, "/api/album/..a."},
      {"blank and control bytes", "/api/genres/:id", {{":id", "a b\t\n"}},
       "/api/genres/a%20b%09%0A"},
      {"non-ASCII bytes", "/api/genres/:id", {{":id", "caf\xc3\xa9"}}, "/api/genres/caf%C3%A9"},
      {"sub-delimiters", "/api/genres/:id", {{":id", "a:b@c!$&'()*+,;="}},
       "/api/genres/a%3Ab%40c%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
      {"unreserved marks stay", "/api/genres/:id", {{":id", "A-z_0.9~"}},
       "/api/genres/A-z_0.9~"},
      {"a value holding a placeholder is not filled again", "/api/album/:id/:type/charts",
       {{":id", ":type"}, {":type", "spotify"}}, "/api/album/%3Atype/spotify/charts"},
      {"a placeholder is matched as a whole name", "/api/album/:id/:platform/:stats",
       {{":stat", "x"}, {":stats", "popularity"}}, "/api/album/:id/:platform/popularity"},
      {"a placeholder missing from the template is ignored", "/api/genres/:id",
       {{":type", "x"}, {":id", "7"}}, "/api/genres/7"},
  };
  // Each failure names its row, since many rows share one template.
  for (const FillCase& c : cases) EXPECT_EQ(fill(c), c.expected) << c.name;
}

// A template naming the same placeholder twice keeps the second one as written: "/api/:id/:id"
// with ":id" set to "1" gives "/api/1/:id".
TEST(FillPath, FillsOnlyTheFirstOccurrence) {
  EXPECT_EQ(FillPath("/api/:id/:id", {{":id", "1"}}), "/api/1/:id");
}

}  // namespace
}  // namespace sn
