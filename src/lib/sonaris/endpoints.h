// Operation keys of the Sonaris API and their path templates. Each endpoint
// is a named constant, so a command that names a missing one does not compile.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sn {

struct Endpoint {
  std::string_view key;   // "albums_charts"
  std::string_view path;  // "/api/album/:id/:type/charts", placeholders as ":" and a name
  bool operator==(const Endpoint&) const = default;
};

namespace endpoints {
inline constexpr Endpoint kToken{"token", "/api/token"};
inline constexpr Endpoint kAlbumsCharts{"albums_charts", "/api/album/:id/:type/charts"};
inline constexpr Endpoint kAlbumsMetadata{"albums_metadata", "/api/album/:id"};
inline constexpr Endpoint kAlbumsPlaylists{"albums_playlists",
                                           "/api/album/:id/:platform/:status/playlists"};
inline constexpr Endpoint kAlbumsStats{"albums_stats", "/api/album/:id/:platform/:stats"};
inline constexpr Endpoint kAlbumsTracks{"albums_tracks", "/api/album/:id/tracks"};
inline constexpr Endpoint kBrandsMetadata{"brands_metadata", "/api/brand/:id"};
inline constexpr Endpoint kBrandsList{"brands_list", "/api/brand/list"};
inline constexpr Endpoint kBrandsListByInterest{"brands_list_by_interest",
                                                "/api/brand/list/by/interest"};
inline constexpr Endpoint kArtistsAlbums{"artists_albums", "/api/artist/:id/albums"};
inline constexpr Endpoint kArtistsRank{"artists_rank", "/api/artist/:id/artist-rank"};
inline constexpr Endpoint kArtistsCareer{"artists_career", "/api/artist/:id/career"};
inline constexpr Endpoint kArtistsFanMetrics{"artists_fan_metrics", "/api/artist/:id/stat/:source"};
inline constexpr Endpoint kArtistsGetIds{"artists_get_ids", "/api/artist/:type/:id/get-ids"};
inline constexpr Endpoint kArtistsRiaa{"artists_riaa", "/api/artist/:id/riaa"};
inline constexpr Endpoint kArtistsList{"artists_list", "/api/artist/list/filter"};
inline constexpr Endpoint kArtistsInstagramAudienceDates{
    "artists_instagram_audience_dates", "/api/artist/:id/instagram-audience-stats/dates"};
inline constexpr Endpoint kArtistsInstagramAudience{"artists_instagram_audience",
                                                    "/api/artist/:id/instagram-audience-stats"};
inline constexpr Endpoint kArtistsMetadata{"artists_metadata", "/api/artist/:id"};
inline constexpr Endpoint kArtistsMilestones{"artists_milestones", "/api/artist/:id/milestones"};
inline constexpr Endpoint kArtistsNeighbors{"artists_neighbors",
                                            "/api/artist/:id/neighboring-artists"};
inline constexpr Endpoint kArtistsPlaylists{"artists_playlists",
                                            "/api/artist/:id/:platform/:status/playlists"};
inline constexpr Endpoint kArtistsRelated{"artists_related", "/api/artist/:id/relatedartists"};
inline constexpr Endpoint kArtistsGetUrls{"artists_get_urls", "/api/artist/:id/urls"};
inline constexpr Endpoint kArtistsSocialAudience{"artists_social_audience",
                                                 "/api/artist/:id/social-audience-stats"};
inline constexpr Endpoint kArtistsMonthlyListeners{"artists_monthly_listeners",
                                                   "/api/artist/:id/where-people-listen"};
inline constexpr Endpoint kArtistsTvShows{"artists_tv_shows", "/api/artist/:id/tvmaze"};
inline constexpr Endpoint kArtistsTiktokAudience{"artists_tiktok_audience",
                                                 "/api/artist/:id/tiktok-audience-stats"};
inline constexpr Endpoint kArtistsTopTracks{"artists_top_tracks",
                                            "/api/artist/:id/top-tracks/:source"};
inline constexpr Endpoint kArtistsTracks{"artists_tracks", "/api/artist/:id/tracks"};
inline constexpr Endpoint kArtistsYoutubeAudience{"artists_youtube_audience",
                                                  "/api/artist/:id/youtube-audience-stats"};
inline constexpr Endpoint kArtistsYoutubeViewsAndMarket{
    "artists_youtube_views_and_market", "/api/artist/:id/market-coverage-views/youtube"};
inline constexpr Endpoint kCitiesTopArtists{"cities_top_artists",
                                            "/api/city/:id/:source/top-artists"};
inline constexpr Endpoint kCitiesTopTracks{"cities_top_tracks", "/api/city/:id/:source/top-tracks"};
inline constexpr Endpoint kCitiesForCountry{"cities_for_country", "/api/cities"};
inline constexpr Endpoint kCuratorsList{"curators_list", "/api/curator/:platform/lists"};
inline constexpr Endpoint kCuratorsFanMetrics{"curators_fan_metrics",
                                              "/api/curator/:platform/:id/stat/:source"};
inline constexpr Endpoint kCuratorsMetadata{"curators_metadata", "/api/curator/:platform/:id"};
inline constexpr Endpoint kCuratorsPlaylists{"curators_playlists",
                                             "/api/curator/:platform/:id/playlists"};
inline constexpr Endpoint kCuratorsLinkedUrls{"curators_linked_urls",
                                              "/api/curator/:platform/:id/urls"};
inline constexpr Endpoint kChartsAirplay{"charts_airplay", "/api/charts/airplay/:chart_type"};
inline constexpr Endpoint kChartsAmazonMusic{"charts_amazon_music",
                                             "/api/charts/amazon/:chart_type"};
inline constexpr Endpoint kChartsAppleMusic{"charts_apple_music",
                                            "/api/charts/applemusic/:chart_type"};
inline constexpr Endpoint kChartsBeatport{"charts_beatport", "/api/charts/beatport"};
inline constexpr Endpoint kChartsDeezer{"charts_deezer", "/api/charts/deezer"};
inline constexpr Endpoint kChartsShazamCities{"charts_shazam_cities",
                                              "/api/charts/shazam/:country_code/cities"};
inline constexpr Endpoint kChartsShazam{"charts_shazam", "/api/charts/shazam"};
inline constexpr Endpoint kChartsSoundcloud{"charts_soundcloud", "/api/charts/soundcloud"};
inline constexpr Endpoint kChartsSpotifyArtists{"charts_spotify_artists",
                                                "/api/charts/spotify/artists"};
inline constexpr Endpoint kChartsSpotifyTracksFreshFinds{"charts_spotify_tracks_fresh_finds",
                                                         "/api/charts/spotify/freshfind"};
inline constexpr Endpoint kChartsSpotifyTracks{"charts_spotify_tracks", "/api/charts/spotify"};
inline constexpr Endpoint kChartsTiktokTopTracks{"charts_tiktok_top_tracks",
                                                 "/api/charts/tiktok/top-tracks-stats"};
inline constexpr Endpoint kChartsTiktok{"charts_tiktok", "/api/charts/tiktok/tracks"};
inline constexpr Endpoint kChartsTwitch{"charts_twitch", "/api/charts/twitch/users"};
inline constexpr Endpoint kChartsYoutube{"charts_youtube", "/api/charts/youtube/:chart_type"};
inline constexpr Endpoint kChartsItunes{"charts_itunes", "/api/charts/itunes/:chart_type"};
inline constexpr Endpoint kGenresGet{"genres_get", "/api/genres/:id"};
inline constexpr Endpoint kGenresList{"genres_list", "/api/genres"};
inline constexpr Endpoint kPlaylistsMetadata{"playlists_metadata", "/api/playlist/:platform/:id"};
inline constexpr Endpoint kPlaylistsEvolution{"playlists_evolution",
                                              "/api/playlist/by/:type/:id/evolution"};
inline constexpr Endpoint kPlaylistsJourney{
    "playlists_journey", "/api/playlist/:platform/:id/journey-progression/journey"};
inline constexpr Endpoint kPlaylistsProgression{
    "playlists_progression", "/api/playlist/:platform/:id/journey-progression/progression"};
inline constexpr Endpoint kPlaylistsLastUpdated{"playlists_last_updated",
                                                "/api/playlist/:platform/:id/updated"};
inline constexpr Endpoint kPlaylistsList{"playlists_list", "/api/playlist/:platform/lists"};
inline constexpr Endpoint kPlaylistsSimilar{"playlists_similar",
                                            "/api/playlist/:platform/:id/similarplaylists"};
inline constexpr Endpoint kPlaylistsSnapshot{"playlists_snapshot",
                                             "/api/playlist/:platform/:id/snapshot"};
inline constexpr Endpoint kPlaylistsStats{"playlists_stats", "/api/playlist/:platform/:id/stats"};
inline constexpr Endpoint kPlaylistsTracks{"playlists_tracks",
                                           "/api/playlist/:platform/:id/:span/tracks"};
inline constexpr Endpoint kRadioList{"radio_list", "/api/radio/station-list"};
inline constexpr Endpoint kRadioAirplays{"radio_airplays", "/api/radio/:type/:id/airplays"};
inline constexpr Endpoint kRadioAirplaysEntity{"radio_airplays_entity",
                                               "/api/radio/:type/:id/airplay-totals/:entity"};
inline constexpr Endpoint kRadioBroadcastMarkets{"radio_broadcast_markets",
                                                 "/api/radio/:type/:id/broadcast-markets"};
inline constexpr Endpoint kSearch{"search", "/api/search"};
inline constexpr Endpoint kTracksCharts{"tracks_charts", "/api/track/:id/:type/charts"};
inline constexpr Endpoint kTracksGetIds{"tracks_get_ids", "/api/track/:type/:id/get-ids"};
inline constexpr Endpoint kTracksList{"tracks_list", "/api/track/list/filter"};
inline constexpr Endpoint kTracksMetadata{"tracks_metadata", "/api/track/:id"};
inline constexpr Endpoint kTracksMilestones{"tracks_milestones", "/api/track/:id/milestones"};
inline constexpr Endpoint kTracksPlaylistSnapshot{"tracks_playlist_snapshot",
                                                  "/api/track/:id/:platform/playlists/snapshot"};
inline constexpr Endpoint kTracksPlaylists{"tracks_playlists",
                                           "/api/track/:id/:platform/:status/playlists"};
inline constexpr Endpoint kTracksRelated{"tracks_related", "/api/track/:id/relatedTracks"};
inline constexpr Endpoint kTracksStats{"tracks_stats", "/api/track/:id/:platform/stats/:mode"};
}  // namespace endpoints

// Every endpoint, in the order of the service's documentation.
inline constexpr std::array EndpointPaths = {endpoints::kToken,
                                             endpoints::kAlbumsCharts,
                                             endpoints::kAlbumsMetadata,
                                             endpoints::kAlbumsPlaylists,
                                             endpoints::kAlbumsStats,
                                             endpoints::kAlbumsTracks,
                                             endpoints::kBrandsMetadata,
                                             endpoints::kBrandsList,
                                             endpoints::kBrandsListByInterest,
                                             endpoints::kArtistsAlbums,
                                             endpoints::kArtistsRank,
                                             endpoints::kArtistsCareer,
                                             endpoints::kArtistsFanMetrics,
                                             endpoints::kArtistsGetIds,
                                             endpoints::kArtistsRiaa,
                                             endpoints::kArtistsList,
                                             endpoints::kArtistsInstagramAudienceDates,
                                             endpoints::kArtistsInstagramAudience,
                                             endpoints::kArtistsMetadata,
                                             endpoints::kArtistsMilestones,
                                             endpoints::kArtistsNeighbors,
                                             endpoints::kArtistsPlaylists,
                                             endpoints::kArtistsRelated,
                                             endpoints::kArtistsGetUrls,
                                             endpoints::kArtistsSocialAudience,
                                             endpoints::kArtistsMonthlyListeners,
                                             endpoints::kArtistsTvShows,
                                             endpoints::kArtistsTiktokAudience,
                                             endpoints::kArtistsTopTracks,
                                             endpoints::kArtistsTracks,
                                             endpoints::kArtistsYoutubeAudience,
                                             endpoints::kArtistsYoutubeViewsAndMarket,
                                             endpoints::kCitiesTopArtists,
                                             endpoints::kCitiesTopTracks,
                                             endpoints::kCitiesForCountry,
                                             endpoints::kCuratorsList,
                                             endpoints::kCuratorsFanMetrics,
                                             endpoints::kCuratorsMetadata,
                                             endpoints::kCuratorsPlaylists,
                                             endpoints::kCuratorsLinkedUrls,
                                             endpoints::kChartsAirplay,
                                             endpoints::kChartsAmazonMusic,
                                             endpoints::kChartsAppleMusic,
                                             endpoints::kChartsBeatport,
                                             endpoints::kChartsDeezer,
                                             endpoints::kChartsShazamCities,
                                             endpoints::kChartsShazam,
                                             endpoints::kChartsSoundcloud,
                                             endpoints::kChartsSpotifyArtists,
                                             endpoints::kChartsSpotifyTracksFreshFinds,
                                             endpoints::kChartsSpotifyTracks,
                                             endpoints::kChartsTiktokTopTracks,
                                             endpoints::kChartsTiktok,
                                             endpoints::kChartsTwitch,
                                             endpoints::kChartsYoutube,
                                             endpoints::kChartsItunes,
                                             endpoints::kGenresGet,
                                             endpoints::kGenresList,
                                             endpoints::kPlaylistsMetadata,
                                             endpoints::kPlaylistsEvolution,
                                             endpoints::kPlaylistsJourney,
                                             endpoints::kPlaylistsProgression,
                                             endpoints::kPlaylistsLastUpdated,
                                             endpoints::kPlaylistsList,
                                             endpoints::kPlaylistsSimilar,
                                             endpoints::kPlaylistsSnapshot,
                                             endpoints::kPlaylistsStats,
                                             endpoints::kPlaylistsTracks,
                                             endpoints::kRadioList,
                                             endpoints::kRadioAirplays,
                                             endpoints::kRadioAirplaysEntity,
                                             endpoints::kRadioBroadcastMarkets,
                                             endpoints::kSearch,
                                             endpoints::kTracksCharts,
                                             endpoints::kTracksGetIds,
                                             endpoints::kTracksList,
                                             endpoints::kTracksMetadata,
                                             endpoints::kTracksMilestones,
                                             endpoints::kTracksPlaylistSnapshot,
                                             endpoints::kTracksPlaylists,
                                             endpoints::kTracksRelated,
                                             endpoints::kTracksStats};

// Percent-encodes a value so that it fills exactly one path segment.
std::string EscapePathSegment(std::string_view value);

using PathValues = std::vector<std::pair<std::string, std::string>>;

// Replaces, in the template only, the first occurrence of each placeholder in
// the given order by its escaped value, so a value can never be substituted twice.
std::string FillPath(std::string_view path_template, const PathValues& values);

}  // namespace sn
