/*
 * Supplies the flag definitions and allowed-value lists that many leaf records share, so their
 * names and usage texts stay identical across commands. Single flags are built fresh on each call
 * with Query or List and the LeafFlag modifiers. The set builders return vectors that a record
 * splices into its own flag list through Flags. The platform lists build on one another, so each
 * longer list keeps the shorter one's order as its prefix.
 */
#include "cmd/flag_sets.h"

#include <utility>

namespace sn {

std::vector<std::string> TrueFalse() { return {"true", "false"}; }

std::vector<std::string> CurrentOrPast() { return {"current", "past"}; }

std::vector<std::string> AssetTypes() { return {"artist", "track", "album"}; }

std::vector<std::string> SpotifyAppleDeezer() { return {"spotify", "applemusic", "deezer"}; }

// Extends the three-platform list, giving spotify, applemusic, deezer, amazon in the order the
// usage texts name them.
std::vector<std::string> SpotifyAppleDeezerAmazon() {
  std::vector<std::string> values = SpotifyAppleDeezer();
  values.push_back("amazon");
  return values;
}

// Adds youtube last, so the five values read spotify, applemusic, deezer, amazon, youtube.
std::vector<std::string> SpotifyAppleDeezerAmazonYoutube() {
  std::vector<std::string> values = SpotifyAppleDeezerAmazon();
  values.push_back("youtube");
  return values;
}

LeafFlag StandardSince() {
  return Query("since", "Start date in ISO date format YYYY-MM-DD (default: 180 days ago)");
}

LeafFlag StandardUntil() {
  return Query("until",
               "End date in ISO date format YYYY-MM-DD (defaults to today, maximum is 365 days "
               "from the since date)");
}

LeafFlag StandardLimit() { return Query("limit", "Maximum number of results to be returned"); }

LeafFlag StandardOffset() { return Query("offset", "Offset of entries to be returned"); }

LeafFlag PagingOffset() {
  return Query("offset",
               "Each response has a max limit of results. Use this to paginate through the "
               "results.");
}

LeafFlag StandardLatest() {
  return Query("latest",
               "If true, returns the latest data point available regardless of date. Allowed "
               "values: 'true', 'false'")
      .Allowed(TrueFalse());
}

LeafFlag ChartingDate() {
  return Query("date",
               "Charting date in ISO date format YYYY-MM-DD. Required unless 'latest' flag is "
               "true.");
}

// The statistic flag is moved in and comes first, followed by since, until, latest and
// interpolated, so help lists them in that order. Interpolated, like latest, allows only true and
// false.
std::vector<LeafFlag> StatsSeries(LeafFlag statistic) {
  return {std::move(statistic), StandardSince(), StandardUntil(), StandardLatest(),
          Query("interpolated",
                "If true, returns interpolated data (aka approximated data) for missing data. "
                "Allowed values: 'true', 'false' (default: 'false')")
              .Allowed(TrueFalse())};
}

LeafFlag StatsField() {
  return Query("field",
               "Filter by a specific statistic from the source. See API documentation for "
               "available values.");
}

namespace {

// Plain character pointers let the table below be a constexpr array. PlaylistTypeFilters turns
// each entry into a LeafFlag at call time.
struct FilterFlag {
  const char* name;
  const char* usage;
};

// The order of these eighteen entries is the order the flags appear in help. Each name is also the
// query parameter it is sent under.
constexpr FilterFlag kPlaylistTypeFilters[] = {
    {"indie", "Return playlists curated by indie (aka non-major) labels"},
    {"editorial",
     "Return playlists curated by the music platform (e.g. Spotify Editorial Playlists, Apple "
     "Music Editorial Playlists, ...)"},
    {"majorCurator",
     "Return playlists curated by major curators (e.g. FiltrColombia, Digster, Deezer MENA editor, "
     "...)"},
    {"newMusicFriday",
     "Return playlists where Spotify's most anticipated new tracks of the week are posted every "
     "Friday"},
    {"editorialBrand",
     "Return playlists that are personalized based on users' listening habits and preferences"},
    {"personalized", "Return playlists curated by major labels"},
    {"deezerPartner", "Return playlists curated by Deezer partners"},
    {"chart", "Return playlists based on music charts"},
    {"thisIs", "Return \"This Is\" playlists curated by Spotify"},
    {"hundredPercent", "Return \"100%\" playlists curated by Deezer"},
    {"radio", "Return playlists curated by radio stations"},
    {"fullyPersonalized",
     "Return \"fully personalized\" playlists curated by Spotify, that are based on users' "
     "listening behavior and preferences"},
    {"brand", "Return playlists related to brands"},
    {"musicBrand",
     "Return playlists curated under specific music brands by Apple Music's editorial team"},
    {"nonMusicBrand",
     "Return playlists curated under specific non-music brands by Apple Music's editorial team"},
    {"popularIndie", "Return playlists featuring popular indie tracks"},
    {"audiobook",
     "Return audiobook playlists curated by Spotify. These playlists feature audiobook content "
     "rather than music content"},
    {"personalityArtist",
     "Return playlists curated under specific personality artists by Apple Music's editorial "
     "team"},
};

}  // namespace

std::vector<LeafFlag> PlaylistTypeFilters(std::string_view last_suffix) {
  std::vector<LeafFlag> flags;
  for (const FilterFlag& filter : kPlaylistTypeFilters)
    flags.push_back(Query(filter.name, filter.usage));
  // The table is never empty, so back() always refers to personalityArtist. With the default empty
  // suffix its text stays unchanged, and a suffix of two newlines ends the group of flags in help.
  flags.back().usage += last_suffix;
  return flags;
}

std::vector<LeafFlag> MilestoneOrdering() {
  return {Query("daysAgo", "Offset of entries to be returned"),
          Query("sortColumn",
                "Sort results by a specific property. Allowed values: 'date', 'stars' (default: "
                "'date')")
              .Allowed({"date", "stars"}),
          Query("sortOrderDesc", "Sort results in descending order (default: 'true')"),
          Query("grouped",
                "Whether to return results grouped or not. Allowed values: 'true', 'false' "
                "(default: 'false')")
              .Allowed(TrueFalse())};
}

// Both are list flags, sent as stars[] and platforms[]. The platforms flag defaults to spotify, so
// a command line without it still sends platforms[] with the single piece spotify. It gets no
// allowed list because its usage text ends in an ellipsis.
std::vector<LeafFlag> MilestoneFilters() {
  return {List("stars", "stars[]",
               "Comma-separated list of star ratings to filter by. Allowed values: '1', '2', '3', "
               "'4', '5'")
              .Allowed({"1", "2", "3", "4", "5"}),
          List("platforms", "platforms[]",
               "Comma-separated list of platforms. Allowed values: 'amazon', 'apple_music', "
               "'beatport', 'spotify', ... (default: 'spotify')")
              .Default("spotify")};
}

// Copies each part's flags in the order given, so Flags({{a, b}, PlaylistTypeFilters()}) yields a,
// b, then the eighteen filters. An empty part adds nothing.
std::vector<LeafFlag> Flags(std::initializer_list<std::vector<LeafFlag>> parts) {
  std::vector<LeafFlag> result;
  for (const auto& part : parts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

}  // namespace sn
