#include "lib/sonaris/endpoints.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lib/helpers/fatal.h"
#include "lib/sonaris/percent.h"

namespace sn {

const EndpointTable& EndpointPaths() {
  static const EndpointTable table = {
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
  return table;
}

std::string_view EndpointPath(std::string_view key) {
  const auto& table = EndpointPaths();
  const auto found = table.find(key);
  if (found == table.end()) Fatal("Unknown API operation: " + std::string(key));
  return found->second;
}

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

std::string FillPath(std::string_view path_template,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  // Positions are found in the template alone, so text inside a value is never
  // taken for a placeholder.
  std::vector<Fill> fills;
  for (const auto& [placeholder, value] : values) {
    const std::size_t pos = findPlaceholder(path_template, placeholder, fills);
    if (pos != std::string_view::npos) {
      fills.push_back({pos, placeholder.size(), EscapePathSegment(value)});
    }
  }
  std::sort(fills.begin(), fills.end(),
            [](const Fill& a, const Fill& b) { return a.pos < b.pos; });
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
