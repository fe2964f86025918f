/*
 * Defines the artists command group as a table of leaf records. Each record pairs a subcommand's
 * usage, help, example and endpoint with the flags that fill that endpoint's path placeholders
 * (Path) and query string (Query). Small builders at the top return the flags that several leaves
 * share, so that one help text and one allowed set serve them all. Builders from the shared flag
 * sets, such as StandardLimit and StandardOffset, complete most leaves. ArtistsGroup names the
 * group and hands over ArtistsLeaves itself, not its result.
 */
#include "cmd/artists/artists.h"

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// The artist id that fills the :id placeholder of an endpoint's path. It must be given, and
// HelpIfEmpty makes an empty --id fall back to the command's help instead of a request, unlike
// ArtistIdSentAsTyped. Eighteen leaves use this builder. Albums, career and get-urls use the other
// one, and get-ids declares its own id, since that id belongs to the chosen platform. A change to
// the text or the rules here therefore reaches all eighteen leaves at once.
LeafFlag ArtistId() { return Path("id", ":id", "Sonaris artist id").Required().HelpIfEmpty(); }

// No help here: an empty --id is sent as an empty path segment.
LeafFlag ArtistIdSentAsTyped() { return Path("id", ":id", "Sonaris artist id").Required(); }

// An optional query sent under the name date. Its help states the service's own default of today,
// but no Default is set here, unlike the limit of related or playlists. The form YYYY-MM-DD
// appears only in the help text, and no Allowed list checks it. It is shared by
// instagram-audience, tiktok-audience and youtube-audience, so the three keep one wording.
LeafFlag AudienceDate() {
  return Query("date", "Start date in ISO date format YYYY-MM-DD (default: today)");
}

// The geoOnly query, whose Allowed list is the TrueFalse set. The service's default of false is
// only stated in the help; no Default is set. It is used by instagram-audience and
// youtube-audience, but not by tiktok-audience, whose leaf takes the date alone. Editing the help
// or the allowed values here changes both leaves together.
LeafFlag AudienceGeoOnly() {
  return Query("geoOnly",
               "If true, returns an abridged set of properties in the response (reduces payload "
               "and query time). Allowed values: 'true', 'false' (default: false)")
      .Allowed(TrueFalse());
}

// Used by albums and playlists. The list leaf declares its own sortColumn and sortOrderDesc, with
// other help texts and no Allowed check, so a change to this builder or to SortOrderDesc does not
// reach list.
LeafFlag SortColumn() { return Query("sortColumn", "The column to sort by."); }

// Allowed to the TrueFalse values only. Each call returns a new LeafFlag, so the
// UsageSuffix("\n\n") that playlists adds stays on the playlists copy, and albums keeps the plain
// one. In playlists this flag is the last of the first group handed to Flags, before
// PlaylistTypeFilters.
LeafFlag SortOrderDesc() {
  return Query("sortOrderDesc",
               "True to sort results in descending order, false otherwise. Allowed values: "
               "'true', 'false'.")
      .Allowed(TrueFalse());
}

// Builds every record anew on each call, in alphabetical order of use. Records take either a flat
// flag list or Flags, which merges several lists such as StatsSeries or MilestoneFilters into one
// leaf. A record may also fix parts of the request: get-ids always adds aggregate=true to the
// query, and top-tracks fills :source with tiktok. Where the typed flag's name differs from the
// API's, As gives the name sent, for example --platform as domain in social-audience. Defaults are
// given where the help states one: status=current and limit=100 in playlists, and limit=10 in
// related.
std::vector<LeafRecord> ArtistsLeaves() {
  return {
      {
          .use = "albums",
          .short_help = "Get the list of albums for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetArtistAlbums"),
          .example = "  sn artists albums --id=3380",
          .endpoint = endpoints::kArtistsAlbums,
          .flags = {ArtistIdSentAsTyped(), StandardLimit(), StandardOffset(), SortColumn(),
                    SortOrderDesc()},
      },
      {
          .use = "career [flags]",
          .short_help = "Get the Sonaris career stage history for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetArtistCareer"),
          .example = "  sn artists career --id=3380",
          .endpoint = endpoints::kArtistsCareer,
          .flags = {ArtistIdSentAsTyped(), StandardSince(), StandardUntil(), StandardLimit(),
                    StandardOffset()},
      },
      {
          .use = "fan-metrics",
          .short_help = "Lookup fan metrics for a specific artist from various platforms.",
          .long_help = DocSentence("#api-Artist-GetArtistorStat"),
          .example = "  sn artists fan-metrics --id=439 --platform=instagram\n"
                     "  sn artists fan-metrics --id=07YZf4WDAMNwqr4jfgOZ8y --platform=spotify "
                     "--isDomainId=true",
          .endpoint = endpoints::kArtistsFanMetrics,
          .flags = Flags(
              {{ArtistId(), Path("platform", ":source",
                                 "Filter by streaming platform (aka \"source\" in API). Allowed "
                                 "values: 'spotify', 'deezer', 'facebook', 'twitter', 'instagram', "
                                 "...")
                                .Required()
                                .HelpIfEmpty()},
               StatsSeries(StatsField()),
               {// Only tells the service how to read the id; the path is the same
                // either way.
                Query("isDomainId",
                      "If true, the 'artist_id' will be treated as a platform/domain id "
                      "(e.g. Spotify artist id). If false, the 'artist_id' will be "
                      "treated as a Sonaris artist id. Allowed values: 'true', 'false' "
                      "(default: 'false')")
                    .Allowed(TrueFalse()),
                Query("code2", "Filter by artist's country code in ISO Alpha-2 format."),
                Query("city_id", "Filter by a Sonaris city id.")}}),
      },
      {
          .use = "get-ids [flags]",
          .short_help = "Get linked artist ids for the various music platforms (e.g. "
                        "Spotify, Apple Music, Amazon Music, ...) for this artist.",
          .long_help = DocSentence("#api-Artist-getArtistIDs"),
          .example = "  sn artists get-ids --platform=sonaris --id=1054",
          .endpoint = endpoints::kArtistsGetIds,
          .flags = {Path("platform", ":type",
                         "The platform a specific artist id is from. Allowed values: "
                         "'sonaris', 'spotify', 'itunes', 'deezer', 'amazon', 'youtube', "
                         "'tivo'")
                        .Allowed(
                            {"sonaris", "spotify", "itunes", "deezer", "amazon", "youtube", "tivo"})
                        .Required()
                        .HelpIfEmpty(),
                    Path("id", ":id",
                         "The artist id from a specific platform (e.g. Spotify artist id for "
                         "the 'spotify' platform/domain, Amazon Music artist id for the "
                         "'amazon' platform/domain, ...). When platform=youtube this should "
                         "be the YouTube channel id and not the YouTube artist id.")
                        .Required()
                        .HelpIfEmpty(),
                    StandardLimit(), StandardOffset()},
          // The command is about all linked ids at once, so aggregation is not left to
          // the user.
          .fixed_query = {{"aggregate", "true"}},
      },
      {
          .use = "get-urls [flags]",
          .short_help = "Get social media and streaming urls that are linked to a specific artist.",
          .long_help = DocSentence("#api-Artist-getArtistURLs"),
          .example = "  sn artists get-urls --id=72449",
          .endpoint = endpoints::kArtistsGetUrls,
          .flags = {ArtistIdSentAsTyped()},
      },
      {
          .use = "instagram-audience [flags]",
          .short_help = "Get the Instagram Audience Analysis and Statistics for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetInstagramAudienceStats"),
          .example = "  sn artists instagram-audience --id=2762",
          .endpoint = endpoints::kArtistsInstagramAudience,
          .flags = {ArtistId(), AudienceDate(), AudienceGeoOnly()},
      },
      {
          .use = "instagram-audience-dates [flags]",
          .short_help = "Get the dates where Instagram Audience Analysis and Statistics data "
                        "exists for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetInstagramAudienceStatsDates"),
          .example = "  sn artists instagram-audience-dates --id=2762",
          .endpoint = endpoints::kArtistsInstagramAudienceDates,
          .flags = {ArtistId()},
      },
      {
          // Every filter is optional, so a bare `list` asks for the unfiltered list.
          .use = "list [flags]",
          .short_help = "Lookup a list of artists based on various filter parameters.",
          .long_help = DocSentence("#api-Artist-getArtistListByFilters"),
          .endpoint = endpoints::kArtistsList,
          .flags = {Query("band", "Filter by bands or solo artist only"),
                    Query("career_stage", "Filter by artist's career stage"),
                    Query("career_trend", "Filter by artist's career trend category"),
                    Query("code2", "Filter by artist's country code in ISO Alpha-2 format"),
                    Query("firstReleaseDaysAgo",
                          "Filter on artist's first release based on the number of days ago "
                          "from today's date"),
                    StandardLimit(), StandardOffset(),
                    Query("pronoun",
                          "Filter by artist's pronoun: `any`, `he/him`, `notSpecified`, "
                          "`others`, `she/her`, `they/them`"),
                    Query("sortColumn", "Sort results by a specific metric"),
                    Query("sortOrderDesc", "Sort results in descending order"),
                    Query("subTagId", "Filter by a sub-genre tag id"),
                    Query("tagId", "Filter by a genre tag id")},
      },
      {
          .use = "metadata [flags]",
          .short_help = "Get metadata for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetArtistMetadata"),
          .example = "  sn artists metadata --id=1054",
          .endpoint = endpoints::kArtistsMetadata,
          .flags = {ArtistId()},
      },
      {
          .use = "milestones [flags]",
          .short_help = "Get the milestones for this artist.",
          .long_help = DocSentence("#api-Artist-GetArtistMilestones"),
          .example = "  sn artists milestones --id=206557\n"
                     "  sn artists milestones --id=206557 --stars=4,5 "
                     "--platforms=amazon,apple_music,spotify --grouped=true",
          .endpoint = endpoints::kArtistsMilestones,
          .flags = Flags({{ArtistId(), StandardLimit(), StandardOffset()},
                          MilestoneOrdering(),
                          MilestoneFilters()}),
      },
      {
          // since and until are sent beside latest as typed; the service decides which wins.
          .use = "monthly-listeners [flags]",
          .short_help = "Get Spotify's \"Where People Listen\" statistics for a specific "
                        "artist, showing cities on each day",
          .long_help = DocSentence("#api-Artist-GetWherePeopleListenInsights"),
          .example = "  sn artists monthly-listeners --id=755 --since=2023-06-17\n"
                     "  sn artists monthly-listeners --id=22 --latest=true",
          .endpoint = endpoints::kArtistsMonthlyListeners,
          .flags = {ArtistId(), StandardSince(), StandardUntil(), StandardLimit(), StandardOffset(),
                    Query("latest",
                          "If true, returns the latest data point available regardless of "
                          "date (and since/until parameters will be ignored). Allowed "
                          "values: 'true', 'false'")
                        .Allowed(TrueFalse())},
      },
      {
          // The second example line names flags this command does not have; it is kept as
          // published.
          .use = "neighbors [flags]",
          .short_help = "Get the neighbors for this artist.",
          .long_help = DocSentence("#api-Artist-GetGenreClusterNeighboringArtists"),
          .example = "  sn artists neighbors --id=3380\n"
                     "  sn artists neighbors --id=3380 --stars=4,5 "
                     "--platforms=amazon,apple_music,spotify --grouped=true",
          .endpoint = endpoints::kArtistsNeighbors,
          .flags = {ArtistId(),
                    Query("metric",
                          "Metric to return (default: 'sn_artist_rank'). Allowed values: "
                          "'sn_artist_rank', 'sp_popularity', 'sp_followers', "
                          "'sp_monthly_listeners', 'ins_followers', ..."),
                    StandardLimit(), Query("type", "Set to 'genre' to apply genre clustering.")},
      },
      {
          .use = "playlists [flags]",
          .short_help = "Get current or past playlists for this artist.",
          .long_help = DocSentence("#api-Artist-GetPlaylistsByArtists"),
          .example = "  sn artists playlists --id=2619 --platform=spotify --since=2024-05-21\n"
                     "  sn artists playlists --id=2619 --platform=spotify --status=past",
          .endpoint = endpoints::kArtistsPlaylists,
          .flags = Flags(
              {{ArtistId(),
                Path("platform", ":platform",
                     "Filter by streaming platform. Allowed values: 'spotify', "
                     "'applemusic', 'deezer', 'amazon'")
                    .Allowed(SpotifyAppleDeezerAmazon())
                    .Required()
                    .HelpIfEmpty(),
                // Has a default, so it is not marked required.
                Path("status", ":status", "Playlist status. Allowed values: 'current', 'past'")
                    .Allowed(CurrentOrPast())
                    .Default("current")
                    .HelpIfEmpty(),
                StandardSince(), StandardUntil(), StandardLimit().Default("100"), StandardOffset(),
                SortColumn(), SortOrderDesc().UsageSuffix("\n\n")},
               PlaylistTypeFilters("\n\n")}),
      },
      {
          .use = "rank [flags]",
          .short_help = "Get the Sonaris artist rank for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetArtistRank"),
          .example = "  sn artists rank --id=3380",
          .endpoint = endpoints::kArtistsRank,
          .flags = {ArtistId(),
                    Query("metric",
                          "Metric to return. Allowed values: 'sn_artist_rank', "
                          "'sp_popularity', 'sp_followers', 'sp_monthly_listeners', "
                          "'ins_followers', ... (default: 'sn_artist_rank')"),
                    Query("code2", "Filter by artist's country code in ISO Alpha-2 format."),
                    Query("genre", "Filter by a Sonaris genre id.")},
      },
      {
          .use = "related [flags]",
          .short_help = "Get the related artists for a specific artist.",
          .long_help = DocSentence(
              "#api-Artist-GetRelatedArtists",
              "Get similar artists (fans also listen to). For example, if many of artist A's "
              "fans also frequently listen to artist B, and C, then B and C are related "
              "artists."),
          .example = "  sn artists related --id=1054",
          .endpoint = endpoints::kArtistsRelated,
          .flags = {ArtistId(), StandardLimit().Default("10"),
                    Query("fromDaysAgo",
                          "Number of days ago from the desired start of date range."),
                    Query("toDaysAgo", "Number of days ago from the desired end of date range.")},
      },
      {
          .use = "riaa [flags]",
          .short_help = "Get RIAA award winning albums for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetArtistRIAA"),
          .example = "  sn artists riaa --id=1054",
          .endpoint = endpoints::kArtistsRiaa,
          .flags = {ArtistId()},
      },
      {
          // All four identifying flags must be given, but only an empty id falls back to
          // help: an empty platform simply leaves the domain out.
          .use = "social-audience [flags]",
          .short_help = "Get the Social Audience Analysis and Statistics for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetSocialAudienceStat"),
          .example = "  sn artists social-audience --id=72449 --platform=instagram "
                     "--audienceType=followers --statsType=demographic --since=2023-12-27\n"
                     "  sn artists social-audience --id=231 --platform=youtube "
                     "--audienceType=commenters --statsType=stat --since=2024-05-21",
          .endpoint = endpoints::kArtistsSocialAudience,
          .flags = {ArtistId(),
                    Query("platform",
                          "Filter by social platform (aka \"domain\" in API). Allowed values: "
                          "'instagram', 'youtube', 'tiktok'")
                        .Allowed({"instagram", "youtube", "tiktok"})
                        .As("domain")
                        .Required(),
                    Query("audienceType",
                          "A specific audience type for a specific platform (refer to API "
                          "documentation for more info).")
                        .Required(),
                    Query("statsType",
                          "A specific statistic type for a specific platform (refer to API "
                          "documentation for more info).")
                        .Required(),
                    StandardSince(), StandardUntil(), StandardLimit(), StandardOffset()},
      },
      {
          .use = "tiktok-audience [flags]",
          .short_help = "Get the TikTok Audience Analysis and Statistics for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetTikTokAudienceStats"),
          .example = "  sn artists tiktok-audience --id=2762",
          .endpoint = endpoints::kArtistsTiktokAudience,
          .flags = {ArtistId(), AudienceDate()},
      },
      {
          .use = "top-tracks [flags]",
          .short_help = "Get top tracks by platform for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetArtistTopTracksByPlatform"),
          .example = "  sn artists top-tracks --id=1820\n"
                     "  sn artists top-tracks --id=2762 --limit=100",
          .endpoint = endpoints::kArtistsTopTracks,
          .flags = {ArtistId(),
                    Query("limit",
                          "Maximum number of results to be returned. Allowed values: 10 to "
                          "100 (default: 10).")},
          // The endpoint is per platform, but the command offers TikTok's ranking only.
          .fixed_path = {{":source", "tiktok"}},
      },
      {
          .use = "tracks [flags]",
          .short_help = "Get tracks by a specific artist. Includes tracks where this artist "
                        "is the primary artist and/or a featured artist.",
          .long_help = DocSentence("#api-Artist-GetArtistTracks"),
          .example = "  sn artists tracks --id=1820\n"
                     "  sn artists tracks --id=206557 --type=featured",
          .endpoint = endpoints::kArtistsTracks,
          .flags = {ArtistId(),
                    Query("type",
                          "The type (aka \"artist_type\" in API) of artist. Omitting this "
                          "will return both types of artists. Allowed values: 'main', "
                          "'featured'.")
                        .Allowed({"main", "featured"})
                        .As("artist_type"),
                    Query("limit", "Maximum number of results to be returned."), PagingOffset()},
      },
      {
          .use = "tv [flags]",
          .short_help = "Get the tv sync placements for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetArtistTVmaze"),
          .example = "  sn artists tv --id=3648",
          .endpoint = endpoints::kArtistsTvShows,
          .flags = {ArtistId()},
      },
      {
          .use = "youtube-audience [flags]",
          .short_help = "Get the YouTube Audience Analysis and Statistics for a specific artist.",
          .long_help = DocSentence("#api-Artist-GetYouTubeAudienceStats"),
          .example = "  sn artists youtube-audience --id=2762",
          .endpoint = endpoints::kArtistsYoutubeAudience,
          .flags = {ArtistId(), AudienceDate(), AudienceGeoOnly()},
      },
      {
          .use = "youtube-views [flags]",
          .short_help = "Get the YouTube monthly views along with market insights for a "
                        "specific artist.",
          .long_help = DocSentence("#api-Artist-GetArtistYoutubeMarketCoverageViews"),
          .example = "  sn artists youtube-views --id=1820",
          .endpoint = endpoints::kArtistsYoutubeViewsAndMarket,
          .flags = {ArtistId()},
      },
  };
}

}  // namespace

// Returns the group that places these leaves under the artists command, as in "sn artists albums
// --id=3380". The leaves field receives ArtistsLeaves uncalled, so no record or flag is built
// while ArtistsGroup runs. Each later call of that function builds a fresh set of records.
GroupRecord ArtistsGroup() {
  return {
      .name = "artists",
      .short_help = "Lookup information related to artists",
      .leaves = ArtistsLeaves,
  };
}

}  // namespace sn
