/*
 * Builds the tracks command group. TracksGroup hands out TracksLeaves, which returns one leaf
 * record per subcommand, and each record pairs an endpoint with its help texts, example and flag
 * list. Flag lists are built from helpers such as Path, Query and List, and grouped with Flags.
 * The flags of tracks list come from a loop over kBoundedMetrics that makes a max_ and a min_
 * query flag for each metric. TrackId sits outside the unnamed namespace, so it can be used beyond
 * this file.
 */
#include "cmd/tracks/tracks.h"

#include <string>
#include <utility>
#include <vector>

#include "cmd/flag_sets.h"

namespace sn {

// The id flag is tied to ":id", is required, and an empty value shows help, as the
// playlist-snapshot leaf's comment relies on.
LeafFlag TrackId() { return Path("id", ":id", "Sonaris track id").Required().HelpIfEmpty(); }

namespace {

// One row per range-filtered metric: name follows the max_ or min_ prefix in the flag and query
// key, and phrase fills the usage sentence.
struct Metric {
  const char* name;
  const char* phrase;  // as the usage texts name it
};

// Each metric is bounded by a max_ and a min_ flag, in this order.
constexpr Metric kBoundedMetrics[] = {
    {"airplay_streams", "Airplay streams"},
    {"amazon_playlist_count", "Amazon Music playlist count"},
    {"deezer_playlist_count", "Deezer playlist count"},
    {"itunes_playlist_count", "iTunes playlist count"},
    {"shazam_count", "Shazam count"},
    {"siriusxm_streams", "SiriusXM streams"},
    {"soundcloud_plays", "SoundCloud plays"},
    {"spotify_playlist_count", "Spotify playlist count"},
    {"spotify_playlist_total_reach", "Spotify playlist reach"},
    {"spotify_plays", "Spotify plays"},
    {"spotify_popularity", "Spotify popularity"},
    {"tidal_popularity", "Tidal popularity"},
    {"tiktok_posts", "TikTok posts"},
    {"tiktok_top_videos_likes", "TikTok top video likes"},
    {"tiktok_top_videos_views", "TikTok top video views"},
    {"youtube_likes", "YouTube video likes"},
    {"youtube_playlist_count", "YouTube playlist count"},
};

// The filters of `tracks list`: sorting and paging, the range filters, then
// the id lists as a group of their own. It never shows help: with no filter
// at all it asks for the unfiltered list.
std::vector<LeafFlag> TrackListFlags() {
  // Flags are listed in this order. The "\n\n" ending the sortOrderDesc usage closes the sorting
  // group before paging and the range filters. The fixed part holds nine flags: sorting, paging,
  // range period, and the score and release-date bounds.
  std::vector<LeafFlag> flags = {
      Query("sortColumn",
            "Sort results by a specific metric (see API documentation for full list)"),
      Query("sortOrderDesc",
            "If true, sort results in descending order. Allowed values: 'true', 'false' (default: "
            "'true')\n\n")
          .Allowed(TrueFalse()),
      StandardLimit(),
      StandardOffset(),
      Query("range_period",
            "Filter by a specific stat's range period. Allowed values: 'latest', 'monthly_diff', "
            "'weekly_diff'")
          .Allowed({"latest", "monthly_diff", "weekly_diff"}),
      Query("max_score", "Filter by maximum Sonaris track score"),
      Query("min_score", "Filter by minimum Sonaris track score"),
      Query("max_release_date", "Filter by maximum release date in ISO date format YYYY-MM-DD"),
      Query("min_release_date", "Filter by minimum release date in ISO date format YYYY-MM-DD"),
  };
  // For each metric, max_ comes before min_, so airplay_streams yields --max_airplay_streams with
  // usage "Filter by maximum Airplay streams. The 'range_period' flag applies here.", then
  // --min_airplay_streams.
  constexpr std::pair<const char*, const char*> kBounds[] = {{"max_", "maximum"},
                                                             {"min_", "minimum"}};
  // 17 metrics times 2 bounds add 34 flags, making 43 before the id lists.
  for (const Metric& metric : kBoundedMetrics) {
    for (const auto& [prefix, bound] : kBounds) {
      // prefix is a const char*, so the std::string on the right is what makes + concatenate
      // rather than fail to compile.
      flags.push_back(Query(prefix + std::string(metric.name),
                            "Filter by " + std::string(bound) + " " + metric.phrase +
                                ". The 'range_period' flag applies here."));
    }
  }
  // back() is now --min_youtube_playlist_count. The suffix must be added after the loop and before
  // the list flags, or the blank line that separates the filters from the id lists would move.
  flags.back().usage += "\n\n";  // ends the group of filters in help
  // The second argument is the query key, which may differ from the flag name: --shortlists sends
  // shortlistIds[].
  flags.push_back(
      List("genres", "genres[]", "Filter by a comma-separated list of Sonaris genre IDs"));
  flags.push_back(
      List("artists", "artists[]", "Filter by a comma-separated list of Sonaris artist IDs"));
  flags.push_back(List("shortlists", "shortlistIds[]",
                       "Filter by a comma-separated list of Sonaris shortlist IDs"));
  // 46 flags in all, and none of them is required.
  return flags;
}

// Builds the records anew on every call; TracksGroup passes this function itself, not its result.
std::vector<LeafRecord> TracksLeaves() {
  // The charts leaf comes first, then the leaves in alphabetical order of use, with list last.
  // get-ids fills ":type" from --platform, and both of its flags show help when empty. playlists
  // defaults to platform spotify, status current and limit 10, and its offset suffix closes the
  // group before the playlist-type filters. In stats, platform and mode are required, and --type
  // lists values for both spotify and sonaris in one Allowed set, so a mismatch is not rejected
  // here.
  return {
      TracksCharts(),
      {
          .use = "get-ids [flags]",
          .short_help = "Get linked track ids for the various music platforms (e.g. Spotify, "
                        "Apple Music, Amazon Music, ...) for this track.",
          .long_help = DocSentence("#api-Track-getTrackIDs"),
          .example = "  sn tracks get-ids --platform=sonaris --id=22290726\n"
                     "  sn tracks get-ids --platform=spotify --id=2l43JVVlZ267CY6CICYt7T",
          .endpoint = endpoints::kTracksGetIds,
          .flags = {Path("platform", ":type",
                         "The platform a specific track id is from. Allowed values: "
                         "'sonaris', 'isrc', 'amazon', 'beatport', 'deezer', 'genius', "
                         "'itunes', 'shazam', 'spotify', 'soundcloud', 'tiktok', 'qq', "
                         "'youtube', 'tivo'")
                        .Allowed({"sonaris", "isrc", "amazon", "beatport", "deezer", "genius",
                                  "itunes", "shazam", "spotify", "soundcloud", "tiktok", "qq",
                                  "youtube", "tivo"})
                        .Required()
                        .HelpIfEmpty(),
                    Path("id", ":id",
                         "The track id from a specific platform (e.g. Spotify track id for "
                         "the 'spotify' platform/domain, Amazon Music track id for the "
                         "'amazon' platform/domain, ...).")
                        .Required()
                        .HelpIfEmpty()},
      },
      {
          .use = "metadata [flags]",
          .short_help = "Lookup a specific track",
          .long_help = DocSentence("#api-Track-GetTrackMetadata"),
          .example = "  sn tracks metadata --id=12495631",
          .endpoint = endpoints::kTracksMetadata,
          .flags = {TrackId()},
      },
      {
          .use = "milestones [flags]",
          .short_help = "Get the milestones for a specific track.",
          .long_help = DocSentence("#api-Track-getTrackMilestones"),
          .example = "  sn tracks milestones --id=83623687\n"
                     "  sn tracks milestones --id=22290726 --stars=4,5 "
                     "--platforms=spotify,apple_music --grouped=true",
          .endpoint = endpoints::kTracksMilestones,
          .flags = Flags({{TrackId()},
                          MilestoneOrdering(),
                          {StandardLimit(), StandardOffset()},
                          MilestoneFilters()}),
      },
      {
          .use = "playlist-snapshot [flags]",
          .short_help = "Get a playlist snapshot for a specific track.",
          .long_help = DocSentence("#api-Track-GetTrackPlaylistsSnapshot"),
          .example = "  sn tracks playlist-snapshot --id=22290726 --platform=spotify "
                     "--date=2024-06-09",
          .endpoint = endpoints::kTracksPlaylistSnapshot,
          // platform and date are required, yet only an empty id shows help.
          .flags = {TrackId(),
                    Path("platform", ":platform",
                         "Streaming platform. Allowed values: 'spotify', 'applemusic', "
                         "'deezer', 'amazon', 'youtube'")
                        .Allowed(SpotifyAppleDeezerAmazonYoutube())
                        .Required(),
                    Query("date", "Snapshot date in ISO date format YYYY-MM-DD").Required(),
                    StandardLimit(), StandardOffset()},
      },
      {
          .use = "playlists [flags]",
          .short_help = "Get the playlists for a specific track.",
          .long_help = DocSentence("#api-Track-GetPlaylistsByTracks"),
          .example = "  sn tracks playlists --id=15711334\n"
                     "  sn tracks playlists --id=84275938 --platform=spotify --status=past\n"
                     "  sn tracks playlists --id=90073499 --platform=spotify --status=past "
                     "--since=2023-06-17 --until=2023-12-27 --limit=10 --indie=true "
                     "--editorial=false --majorCurator=false",
          .endpoint = endpoints::kTracksPlaylists,
          .flags = Flags(
              {{TrackId(),
                Path("platform", ":platform",
                     "Filter by streaming platform. Allowed values: 'spotify', "
                     "'applemusic', 'deezer', 'amazon' (default: 'spotify')")
                    .Allowed(SpotifyAppleDeezerAmazon())
                    .Default("spotify"),
                Path("status", ":status", "Playlist status. Allowed values: 'current', 'past'")
                    .Allowed(CurrentOrPast())
                    .Default("current"),
                StandardSince(), StandardUntil(), StandardLimit().Default("10"),
                StandardOffset().UsageSuffix("\n\n")},
               PlaylistTypeFilters()}),
      },
      {
          .use = "related [flags]",
          .short_help = "Get the related tracks for a specific track.",
          .long_help = DocSentence("#api-Track-getRelatedTracks"),
          .example = "  sn tracks related --id=12495631",
          .endpoint = endpoints::kTracksRelated,
          .flags = {TrackId()},
      },
      {
          .use = "stats [flags]",
          .short_help = "Get various platform statistics for a specific track.",
          .long_help = DocSentence("#api-Track-GetTrackPlatformStats"),
          .example = "  sn tracks stats --id=12495631 --platform=sonaris --mode=most-history",
          .endpoint = endpoints::kTracksStats,
          .flags =
              Flags({{TrackId(),
                      Path("platform", ":platform",
                           "Platform/service of the data. Allowed values: 'sonaris', 'spotify', "
                           "'youtube', 'shazam', 'tiktok', 'genius', 'soundcloud'")
                          .Allowed({"sonaris", "spotify", "youtube", "shazam", "tiktok", "genius",
                                    "soundcloud"})
                          .Required()
                          .HelpIfEmpty(),
                      Path("mode", ":mode",
                           "Defines the mode of the data when more than one option is "
                           "available. Allowed values: 'highest-playcounts', 'most-history'")
                          .Allowed({"highest-playcounts", "most-history"})
                          .Required()
                          .HelpIfEmpty()},
                     StatsSeries(Query("type",
                                       "Type of statistic to return (applies only when "
                                       "platform=spotify or platform=sonaris). Allowed values "
                                       "when platform=spotify: 'popularity', 'streams'. Allowed "
                                       "values when platform=sonaris: 'score', 'rank'.")
                                     .Allowed({"popularity", "streams", "score", "rank"})),
                     {Query("isDomainId",
                            "If true, the 'id' will be treated as a platform/domain id (e.g. "
                            "Spotify track id). If false, the 'id' will be treated as a Sonaris "
                            "track id. Allowed values: 'true', 'false' (default: 'false')")
                          .Allowed(TrueFalse())}}),
      },
      {
          .use = "list",
          .short_help = "Lookup a list of tracks based on various params.",
          .long_help = DocSentence("#api-Track-TrackList"),
          .example = "  sn tracks list --genres=462882,462884\n"
                     "  sn tracks list --artists=1054,72449,2762",
          .endpoint = endpoints::kTracksList,
          .flags = TrackListFlags(),
      },
  };
}

}  // namespace

// No flags of its own; the group's help text and the leaves that TracksLeaves returns make up the
// whole group.
GroupRecord TracksGroup() {
  return {
      .name = "tracks",
      .short_help = "Lookup information related to tracks",
      .leaves = TracksLeaves,
  };
}

}  // namespace sn
