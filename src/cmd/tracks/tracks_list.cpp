/*
 * Defines the list command, which filters the track list by many optional flags. The flag set
 * comes from two sources that must stay in step. SingleValuedFlags builds the flags sent under
 * their own names, and kListFlags adds comma-separated id lists sent under array keys. AllFlags
 * registers both, and runTracksList walks the same two sources again to build the query, so a flag
 * added to either is both shown and sent.
 */
#include <utility>

#include "cmd/tracks/tracks.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// One metric that gets a max_ and a min_ flag: name forms the flag name and phrase goes into the
// usage text.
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

// Comma-separated flags and the list keys they are sent under.
struct ListFlag {
  const char* name;
  // The query key the values go under, which can differ from the flag name, as shortlists goes
  // under 'shortlistIds[]'.
  const char* key;
  const char* usage;
};

constexpr ListFlag kListFlags[] = {
    {"genres", "genres[]", "Filter by a comma-separated list of Sonaris genre IDs"},
    {"artists", "artists[]", "Filter by a comma-separated list of Sonaris artist IDs"},
    {"shortlists", "shortlistIds[]", "Filter by a comma-separated list of Sonaris shortlist IDs"},
};

// Every flag sent under its own name: sorting and paging, then the range filters.
std::vector<FlagSpec> SingleValuedFlags() {
  std::vector<FlagSpec> flags = {
      {"sortColumn", "", false,
       "Sort results by a specific metric (see API documentation for full list)"},
      {"sortOrderDesc", "", false,
       "If true, sort results in descending order. Allowed values: 'true', 'false' (default: "
       "'true')\n\n"},
      StandardLimit(),
      StandardOffset(),
      {"range_period", "", false,
       "Filter by a specific stat's range period. Allowed values: 'latest', 'monthly_diff', "
       "'weekly_diff'"},
      {"max_score", "", false, "Filter by maximum Sonaris track score"},
      {"min_score", "", false, "Filter by minimum Sonaris track score"},
      {"max_release_date", "", false,
       "Filter by maximum release date in ISO date format YYYY-MM-DD"},
      {"min_release_date", "", false,
       "Filter by minimum release date in ISO date format YYYY-MM-DD"},
  };
  // With 17 metrics this adds 34 flags; for example 'airplay_streams' yields max_airplay_streams
  // ('Filter by maximum Airplay streams...') and then min_airplay_streams.
  constexpr std::pair<const char*, const char*> kBounds[] = {{"max_", "maximum"},
                                                             {"min_", "minimum"}};
  for (const Metric& metric : kBoundedMetrics) {
    for (const auto& [prefix, bound] : kBounds) {
      flags.push_back({prefix + std::string(metric.name), "", false,
                       "Filter by " + std::string(bound) + " " + metric.phrase +
                           ". The 'range_period' flag applies here."});
    }
  }
  // flags is never empty here, since nine are listed before the loop, so back() exists; it is
  // min_youtube_playlist_count.
  flags.back().usage += "\n\n";  // the id lists follow as a group of their own
  return flags;
}

std::vector<FlagSpec> AllFlags() {
  std::vector<FlagSpec> flags = SingleValuedFlags();
  // List flags are registered by name only; their key is used when the values are read back.
  for (const ListFlag& list : kListFlags) flags.push_back({list.name, "", false, list.usage});
  return flags;
}

void GetTrackListFilters(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("tracks_list")), query);
}

// Never shows help: with no filter at all it asks for the unfiltered list.
void runTracksList(cli::Command& cmd, const cli::Args&) {
  // A flag left empty adds no key, so unused filters stay out of the request.
  QueryMap query;
  // SingleValuedFlags is called again to get the same names as were registered; only the names are
  // used here.
  for (const FlagSpec& flag : SingleValuedFlags()) {
    JsonAddIfNotEmpty(query, flag.name, GetFlagString(cmd, flag.name));
  }
  for (const ListFlag& list : kListFlags) {
    // The value is read from list.name and added under list.key, so --shortlists=1,2 ends up under
    // 'shortlistIds[]'.
    JsonAddListIfNotEmpty(query, list.key, GetFlagString(cmd, list.name));
  }
  GetTrackListFilters(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksListCommand() {
  return NewLeafCommand({
      .use = "list",
      .short_help = "Lookup a list of tracks based on various params.",
      .long_help = DocSentence("#api-Track-TrackList"),
      .example = "  sn tracks list --genres=462882,462884\n"
                 "  sn tracks list --artists=1054,72449,2762",
      .run = runTracksList,
      .flags = AllFlags(),
  });
}

}  // namespace sn
