/*
 * Checks that each tracks command builds the expected API target from its flags, shows help when a
 * required value is empty or positional arguments are wrong, and prints the expected help texts,
 * doc anchors and flag listing. SetUp runs before every test: it picks a TZ for sn whose local
 * time is about noon and works out since_, the date that the charts default and its help text must
 * match. ListedFlags turns the Flags section of a help text into name and usage pairs in printed
 * order, so ListFlagsAndUsageTexts can compare the whole listing, blank lines included.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "command_table.h"

namespace sntest {
namespace {

using namespace std::chrono;

// The time zone the program runs in is chosen so that its local time is about
// noon, which keeps the expected date clear of midnight and differs from UTC
// most of the day.
class TracksTest : public CommandTableTest {
 protected:
  void SetUp() override {
    CommandTableTest::SetUp();
    const system_clock::time_point now = system_clock::now();
    // Whole hours since UTC midnight, 0 to 23.
    const int utc_hour = int(duration_cast<hours>(now - floor<days>(now)).count());
    // At 15:00 UTC east is -3 and local time becomes 12:00; at 02:00 UTC east is 10.
    const int east = 12 - utc_hour;  // -11 ... 12 hours
    // A POSIX TZ offset counts hours west of UTC, so the sign is flipped: east -3 gives "LOC3"
    // (UTC-3) and east 10 gives "LOC-10" (UTC+10).
    sn.SetEnv("TZ", "LOC" + std::to_string(-east));
    // Shifting now by east hours before flooring to days gives the local date, not the UTC date;
    // 180 days are then taken off it.
    const year_month_day then{floor<days>(now + hours{east}) - days{180}};
    // Room for "YYYY-MM-DD" and its terminating NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(then.year()), unsigned(then.month()),
                  unsigned(then.day()));
    since_ = text;
  }

  // The default of `tracks charts --since`: the local date 180 days back.
  std::string since_;
};

TEST_F(TracksTest, Requests) {
  // Each case is the arguments of one run and the target the server should record. The expected
  // queries list keys in alphabetical order, not in flag order, send list flags as repeated
  // key%5B%5D entries, and leave out a flag given empty. The metadata case shows '/' and '?' in an
  // id are percent-encoded within the path segment. In the stars case "4,,5" keeps its empty
  // middle item. Playlists puts spotify and current into the path and sends limit=10 unless
  // --limit is emptied.
  ExpectRequests({
      {{"tracks", "charts", "--id=84275938", "--type=spotify_top_daily"},
       "/api/track/84275938/spotify_top_daily/charts?since=" + since_},
      {{"tracks", "charts", "--id=1", "--type=amazon", "--since=2024-01-01", "--until=2024-02-01"},
       "/api/track/1/amazon/charts?since=2024-01-01&until=2024-02-01"},
      // Only two positional arguments lift the help-and-exit rule of charts.
      {{"tracks", "charts", "--id=1", "--type=amazon", "--since=", "a", "b"},
       "/api/track/1/amazon/charts"},
      {{"tracks", "get-ids", "--platform=spotify", "--id=2l43JVVlZ267CY6CICYt7T"},
       "/api/track/spotify/2l43JVVlZ267CY6CICYt7T/get-ids"},
      {{"tracks", "metadata", "--id=12495631"}, "/api/track/12495631"},
      {{"tracks", "metadata", "--id=a/b?c"}, "/api/track/a%2Fb%3Fc"},
      // platforms has a default, so it is there unless emptied.
      {{"tracks", "milestones", "--id=83623687"},
       "/api/track/83623687/milestones?platforms%5B%5D=spotify"},
      {{"tracks", "milestones", "--id=83623687", "--platforms="}, "/api/track/83623687/milestones"},
      {{"tracks", "milestones", "--id=22290726", "--daysAgo=7", "--sortColumn=stars",
        "--sortOrderDesc=false", "--grouped=true", "--limit=5", "--offset=1", "--stars=4,5",
        "--platforms=spotify,apple_music"},
       "/api/track/22290726/milestones?daysAgo=7&grouped=true&limit=5&offset=1"
       "&platforms%5B%5D=spotify&platforms%5B%5D=apple_music&sortColumn=stars&sortOrderDesc=false"
       "&stars%5B%5D=4&stars%5B%5D=5"},
      {{"tracks", "milestones", "--id=1", "--stars=4,,5", "--platforms=,4"},
       "/api/track/1/milestones?stars%5B%5D=4&stars%5B%5D=&stars%5B%5D=5"},
      {{"tracks", "playlist-snapshot", "--id=22290726", "--platform=spotify", "--date=2024-06-09",
        "--limit=3", "--offset=4"},
       "/api/track/22290726/spotify/playlists/snapshot?date=2024-06-09&limit=3&offset=4"},
      // Only id is tested; the other required flags may be given empty.
      {{"tracks", "playlist-snapshot", "--id=1", "--platform=", "--date="},
       "/api/track/1//playlists/snapshot"},
      {{"tracks", "playlists", "--id=15711334"},
       "/api/track/15711334/spotify/current/playlists?limit=10"},
      {{"tracks", "playlists", "--id=15711334", "--limit="},
       "/api/track/15711334/spotify/current/playlists"},
      // Each filter gets its own value, so a key bound to the wrong flag shows.
      {{"tracks",
        "playlists",
        "--id=7",
        "--platform=deezer",
        "--status=past",
        "--since=2024-01-01",
        "--until=2024-02-01",
        "--limit=5",
        "--offset=20",
        "--indie=1",
        "--editorial=2",
        "--majorCurator=3",
        "--newMusicFriday=4",
        "--editorialBrand=5",
        "--personalized=6",
        "--deezerPartner=7",
        "--chart=8",
        "--thisIs=9",
        "--hundredPercent=10",
        "--radio=11",
        "--fullyPersonalized=12",
        "--brand=13",
        "--musicBrand=14",
        "--nonMusicBrand=15",
        "--popularIndie=16",
        "--audiobook=17",
        "--personalityArtist=18"},
       "/api/track/7/deezer/past/playlists?audiobook=17&brand=13&chart=8&deezerPartner=7"
       "&editorial=2&editorialBrand=5&fullyPersonalized=12&hundredPercent=10&indie=1&limit=5"
       "&majorCurator=3&musicBrand=14&newMusicFriday=4&nonMusicBrand=15&offset=20"
       "&personalityArtist=18&personalized=6&popularIndie=16&radio=11&since=2024-01-01&thisIs=9"
       "&until=2024-02-01"},
      {{"tracks", "related", "--id=12495631"}, "/api/track/12495631/relatedTracks"},
      {{"tracks", "stats", "--id=12495631", "--platform=sonaris", "--mode=most-history"},
       "/api/track/12495631/sonaris/stats/most-history"},
      {{"tracks", "stats", "--id=1", "--platform=spotify", "--mode=highest-playcounts",
        "--type=streams", "--since=2024-01-01", "--until=2024-02-01", "--latest=true",
        "--interpolated=false", "--isDomainId=true"},
       "/api/track/1/spotify/stats/highest-playcounts?interpolated=false&isDomainId=true"
       "&latest=true&since=2024-01-01&type=streams&until=2024-02-01"},
  });
}

TEST_F(TracksTest, ListRequests) {
  // Positional words after list change nothing. In the shortlists case the flag's values go out
  // under the key shortlistIds, and the space before 6 is sent as '+'. min_score and max_score are
  // passed through even when min is above max.
  ExpectRequests({
      {{"tracks", "list"}, "/api/track/list/filter"},
      {{"tracks", "list", "extra", "words"}, "/api/track/list/filter"},
      {{"tracks", "list", "--genres=462882,462884"},
       "/api/track/list/filter?genres%5B%5D=462882&genres%5B%5D=462884"},
      {{"tracks", "list", "--genres=,462882", "--artists=1054,,2762", "--shortlists=5, 6"},
       "/api/track/list/filter?artists%5B%5D=1054&artists%5B%5D=&artists%5B%5D=2762"
       "&shortlistIds%5B%5D=5&shortlistIds%5B%5D=+6"},
      {{"tracks", "list", "--min_score=90", "--max_score=10", "--range_period=weekly_diff"},
       "/api/track/list/filter?max_score=10&min_score=90&range_period=weekly_diff"},
      // Each flag gets its own value, so a key bound to the wrong flag shows.
      {{"tracks",
        "list",
        "--sortColumn=1",
        "--sortOrderDesc=2",
        "--limit=3",
        "--offset=4",
        "--range_period=5",
        "--max_score=6",
        "--min_score=7",
        "--max_release_date=8",
        "--min_release_date=9",
        "--max_airplay_streams=10",
        "--min_airplay_streams=11",
        "--max_amazon_playlist_count=12",
        "--min_amazon_playlist_count=13",
        "--max_deezer_playlist_count=14",
        "--min_deezer_playlist_count=15",
        "--max_itunes_playlist_count=16",
        "--min_itunes_playlist_count=17",
        "--max_shazam_count=18",
        "--min_shazam_count=19",
        "--max_siriusxm_streams=20",
        "--min_siriusxm_streams=21",
        "--max_soundcloud_plays=22",
        "--min_soundcloud_plays=23",
        "--max_spotify_playlist_count=24",
        "--min_spotify_playlist_count=25",
        "--max_spotify_playlist_total_reach=26",
        "--min_spotify_playlist_total_reach=27",
        "--max_spotify_plays=28",
        "--min_spotify_plays=29",
        "--max_spotify_popularity=30",
        "--min_spotify_popularity=31",
        "--max_tidal_popularity=32",
        "--min_tidal_popularity=33",
        "--max_tiktok_posts=34",
        "--min_tiktok_posts=35",
        "--max_tiktok_top_videos_likes=36",
        "--min_tiktok_top_videos_likes=37",
        "--max_tiktok_top_videos_views=38",
        "--min_tiktok_top_videos_views=39",
        "--max_youtube_likes=40",
        "--min_youtube_likes=41",
        "--max_youtube_playlist_count=42",
        "--min_youtube_playlist_count=43",
        "--genres=44",
        "--artists=45",
        "--shortlists=46"},
       "/api/track/list/filter?artists%5B%5D=45&genres%5B%5D=44&limit=3&max_airplay_streams=10"
       "&max_amazon_playlist_count=12&max_deezer_playlist_count=14&max_itunes_playlist_count=16"
       "&max_release_date=8&max_score=6&max_shazam_count=18&max_siriusxm_streams=20"
       "&max_soundcloud_plays=22&max_spotify_playlist_count=24"
       "&max_spotify_playlist_total_reach=26&max_spotify_plays=28&max_spotify_popularity=30"
       "&max_tidal_popularity=32&max_tiktok_posts=34&max_tiktok_top_videos_likes=36"
       "&max_tiktok_top_videos_views=38&max_youtube_likes=40&max_youtube_playlist_count=42"
       "&min_airplay_streams=11&min_amazon_playlist_count=13&min_deezer_playlist_count=15"
       "&min_itunes_playlist_count=17&min_release_date=9&min_score=7&min_shazam_count=19"
       "&min_siriusxm_streams=21&min_soundcloud_plays=23&min_spotify_playlist_count=25"
       "&min_spotify_playlist_total_reach=27&min_spotify_plays=29&min_spotify_popularity=31"
       "&min_tidal_popularity=33&min_tiktok_posts=35&min_tiktok_top_videos_likes=37"
       "&min_tiktok_top_videos_views=39&min_youtube_likes=41&min_youtube_playlist_count=43"
       "&offset=4&range_period=5&shortlistIds%5B%5D=46&sortColumn=1&sortOrderDesc=2"},
  });
}

TEST_F(TracksTest, HelpAndRefusals) {
  // The group alone, with no command, prints the tracks help.
  ExpectHelp({"tracks"}, {"tracks"});
  // Each entry is the flags that still lead to a command's help: a required flag given empty, or
  // charts with none or one positional argument, where two positional arguments in Requests send a
  // request instead.
  const std::vector<std::pair<std::vector<std::string>, std::string>> helps = {
      {{"--id=1", "--type=amazon", "--since="}, "charts"},
      {{"--id=1", "--type=amazon", "--since=", "a"}, "charts"},
      {{"--id=", "--type=amazon", "a"}, "charts"},
      {{"--id=1", "--type="}, "charts"},
      {{"--platform=", "--id=1"}, "get-ids"},
      {{"--platform=spotify", "--id="}, "get-ids"},
      {{"--id="}, "metadata"},
      {{"--id="}, "milestones"},
      {{"--id=", "--platform=spotify", "--date=2024-06-09"}, "playlist-snapshot"},
      {{"--id="}, "playlists"},
      {{"--id="}, "related"},
      {{"--id=1", "--platform=sonaris", "--mode="}, "stats"},
  };
  for (const auto& [flags, command] : helps) {
    std::vector<std::string> args = {"tracks", command};
    // The arguments are tracks, the command, then the entry's flags in order.
    args.insert(args.end(), flags.begin(), flags.end());
    ExpectHelp(args, {"tracks", command});
  }

  // With a required flag left out entirely, the refusal names the missing flags in the order
  // shown.
  ExpectRequiredFlags({"tracks", "charts"}, "\"id\", \"type\"");
  ExpectRequiredFlags({"tracks", "get-ids"}, "\"platform\", \"id\"");
  ExpectRequiredFlags({"tracks", "metadata"}, "\"id\"");
  // A non-required flag such as --stars or --platform does not stand in for id, and stats with
  // --id=1 names only the two flags still missing.
  ExpectRequiredFlags({"tracks", "milestones", "--stars=4"}, "\"id\"");
  ExpectRequiredFlags({"tracks", "playlist-snapshot"}, "\"id\", \"platform\", \"date\"");
  ExpectRequiredFlags({"tracks", "playlists", "--platform=deezer"}, "\"id\"");
  ExpectRequiredFlags({"tracks", "related"}, "\"id\"");
  ExpectRequiredFlags({"tracks", "stats", "--id=1"}, "\"platform\", \"mode\"");
}

TEST_F(TracksTest, HelpTexts) {
  // The tracks group lists its commands in alphabetical order, each with its short description.
  ExpectGroupListing("tracks",
                     {
                         {"charts", "Get the charts for a specific track."},
                         {"get-ids",
                          "Get linked track ids for the various music platforms (e.g. Spotify, "
                          "Apple Music, Amazon Music, ...) for this track."},
                         {"list", "Lookup a list of tracks based on various params."},
                         {"metadata", "Lookup a specific track"},
                         {"milestones", "Get the milestones for a specific track."},
                         {"playlist-snapshot", "Get a playlist snapshot for a specific track."},
                         {"playlists", "Get the playlists for a specific track."},
                         {"related", "Get the related tracks for a specific track."},
                         {"stats", "Get various platform statistics for a specific track."},
                     });
  // Each command's help must point to its section of the API documentation by this anchor.
  const std::vector<std::pair<std::string, std::string>> anchors = {
      {"charts", "#api-Track-getTrackCharts"},
      {"get-ids", "#api-Track-getTrackIDs"},
      {"list", "#api-Track-TrackList"},
      {"metadata", "#api-Track-GetTrackMetadata"},
      {"milestones", "#api-Track-getTrackMilestones"},
      {"playlist-snapshot", "#api-Track-GetTrackPlaylistsSnapshot"},
      {"playlists", "#api-Track-GetPlaylistsByTracks"},
      {"related", "#api-Track-getRelatedTracks"},
      {"stats", "#api-Track-GetTrackPlatformStats"},
  };
  for (const auto& [command, anchor] : anchors) {
    const std::string help = Sn({"tracks", command, "--help"}).out;
    // The text before the first "\n\nUsage:" is the command's description, and it must end with
    // the documentation link, so the anchor is its last text.
    EXPECT_TRUE(help.substr(0, help.find("\n\nUsage:")).ends_with("/apidoc/" + anchor)) << help;
  }
  const std::string charts = Sn({"tracks", "charts", "--help"}).out;
  // The charts help shows its own "(default: 180 days ago)" text and then the computed default in
  // quotes; sn must work it out in the TZ set in SetUp for it to equal since_.
  EXPECT_NE(charts.find("(default: 180 days ago) (default \"" + since_ + "\")\n"),
            std::string::npos)
      << charts;
}

// The flags of a help listing, name and usage text, in listed order; a blank
// line after a flag belongs to its usage text.
std::vector<std::pair<std::string, std::string>> ListedFlags(const std::string& help) {
  std::vector<std::pair<std::string, std::string>> flags;
  // Adding 7 skips the "Flags:\n" heading, so at starts on the first flag line.
  std::size_t at = help.find("Flags:\n") + 7;
  while (true) {
    // Each pass takes one line and moves at past its newline.
    const std::size_t end = help.find('\n', at);
    const std::string line = help.substr(at, end - at);
    at = end + 1;
    // The help flag's line is taken as the end of the listing, so it must come after every other
    // flag.
    if (line.starts_with("  -h, --help")) return flags;
    if (line.empty()) {
      // A blank line adds one "\n" to the usage text of the flag above it, so two blank lines give
      // "\n\n"; the listing must not begin with a blank line, as back() needs a flag already read.
      flags.back().second += "\n";
      continue;
    }
    // The name starts after the first "--" and runs to the next space; in "--limit string
    // Maximum ..." that gives "limit".
    const std::size_t name = line.find("--") + 2;
    const std::size_t type = line.find(' ', name);
    // The space after the type word is found from type + 1, and the padding after it is skipped,
    // so the usage text begins at its first character.
    flags.emplace_back(line.substr(name, type - name),
                       line.substr(line.find_first_not_of(' ', line.find(' ', type + 1))));
  }
}

TEST_F(TracksTest, ListFlagsAndUsageTexts) {
  // The pairs are in the order the help prints them. The "\n\n" after sortOrderDesc and after
  // min_youtube_playlist_count stand for two blank lines that end a group of flags.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"sortColumn", "Sort results by a specific metric (see API documentation for full list)"},
      {"sortOrderDesc",
       "If true, sort results in descending order. Allowed values: 'true', 'false' (default: "
       "'true')\n\n"},
      {"limit", "Maximum number of results to be returned"},
      {"offset", "Offset of entries to be returned"},
      {"range_period",
       "Filter by a specific stat's range period. Allowed values: 'latest', 'monthly_diff', "
       "'weekly_diff'"},
      {"max_score", "Filter by maximum Sonaris track score"},
      {"min_score", "Filter by minimum Sonaris track score"},
      {"max_release_date", "Filter by maximum release date in ISO date format YYYY-MM-DD"},
      {"min_release_date", "Filter by minimum release date in ISO date format YYYY-MM-DD"},
      {"max_airplay_streams",
       "Filter by maximum Airplay streams. The 'range_period' flag applies here."},
      {"min_airplay_streams",
       "Filter by minimum Airplay streams. The 'range_period' flag applies here."},
      {"max_amazon_playlist_count",
       "Filter by maximum Amazon Music playlist count. The 'range_period' flag applies here."},
      {"min_amazon_playlist_count",
       "Filter by minimum Amazon Music playlist count. The 'range_period' flag applies here."},
      {"max_deezer_playlist_count",
       "Filter by maximum Deezer playlist count. The 'range_period' flag applies here."},
      {"min_deezer_playlist_count",
       "Filter by minimum Deezer playlist count. The 'range_period' flag applies here."},
      {"max_itunes_playlist_count",
       "Filter by maximum iTunes playlist count. The 'range_period' flag applies here."},
      {"min_itunes_playlist_count",
       "Filter by minimum iTunes playlist count. The 'range_period' flag applies here."},
      {"max_shazam_count", "Filter by maximum Shazam count. The 'range_period' flag applies here."},
      {"min_shazam_count", "Filter by minimum Shazam count. The 'range_period' flag applies here."},
      {"max_siriusxm_streams",
       "Filter by maximum SiriusXM streams. The 'range_period' flag applies here."},
      {"min_siriusxm_streams",
       "Filter by minimum SiriusXM streams. The 'range_period' flag applies here."},
      {"max_soundcloud_plays",
       "Filter by maximum SoundCloud plays. The 'range_period' flag applies here."},
      {"min_soundcloud_plays",
       "Filter by minimum SoundCloud plays. The 'range_period' flag applies here."},
      {"max_spotify_playlist_count",
       "Filter by maximum Spotify playlist count. The 'range_period' flag applies here."},
      {"min_spotify_playlist_count",
       "Filter by minimum Spotify playlist count. The 'range_period' flag applies here."},
      {"max_spotify_playlist_total_reach",
       "Filter by maximum Spotify playlist reach. The 'range_period' flag applies here."},
      {"min_spotify_playlist_total_reach",
       "Filter by minimum Spotify playlist reach. The 'range_period' flag applies here."},
      {"max_spotify_plays",
       "Filter by maximum Spotify plays. The 'range_period' flag applies here."},
      {"min_spotify_plays",
       "Filter by minimum Spotify plays. The 'range_period' flag applies here."},
      {"max_spotify_popularity",
       "Filter by maximum Spotify popularity. The 'range_period' flag applies here."},
      {"min_spotify_popularity",
       "Filter by minimum Spotify popularity. The 'range_period' flag applies here."},
      {"max_tidal_popularity",
       "Filter by maximum Tidal popularity. The 'range_period' flag applies here."},
      {"min_tidal_popularity",
       "Filter by minimum Tidal popularity. The 'range_period' flag applies here."},
      {"max_tiktok_posts", "Filter by maximum TikTok posts. The 'range_period' flag applies here."},
      {"min_tiktok_posts", "Filter by minimum TikTok posts. The 'range_period' flag applies here."},
      {"max_tiktok_top_videos_likes",
       "Filter by maximum TikTok top video likes. The 'range_period' flag applies here."},
      {"min_tiktok_top_videos_likes",
       "Filter by minimum TikTok top video likes. The 'range_period' flag applies here."},
      {"max_tiktok_top_videos_views",
       "Filter by maximum TikTok top video views. The 'range_period' flag applies here."},
      {"min_tiktok_top_videos_views",
       "Filter by minimum TikTok top video views. The 'range_period' flag applies here."},
      {"max_youtube_likes",
       "Filter by maximum YouTube video likes. The 'range_period' flag applies here."},
      {"min_youtube_likes",
       "Filter by minimum YouTube video likes. The 'range_period' flag applies here."},
      {"max_youtube_playlist_count",
       "Filter by maximum YouTube playlist count. The 'range_period' flag applies here."},
      {"min_youtube_playlist_count",
       "Filter by minimum YouTube playlist count. The 'range_period' flag applies here.\n\n"},
      {"genres", "Filter by a comma-separated list of Sonaris genre IDs"},
      {"artists", "Filter by a comma-separated list of Sonaris artist IDs"},
      {"shortlists", "Filter by a comma-separated list of Sonaris shortlist IDs"},
  };
  // The lists are compared whole, so a missing, extra or reordered flag fails as surely as a
  // changed text.
  EXPECT_EQ(ListedFlags(Sn({"tracks", "list", "--help"}).out), expected);
}

}  // namespace
}  // namespace sntest
