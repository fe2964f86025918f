/*
 * Runs the charts command group end to end through the shared command-table fixture. Each
 * command's argument list is matched with the exact request target it sends. This covers path
 * segments filled from flags, query keys that are renamed or given defaults, and values dropped
 * when they are emptied. Lists that leave a tested flag empty or unset must print the command's
 * help, and lists that miss required flags must be refused with those flags named. The help texts
 * are checked for the group listing, each command's opening sentence and documentation anchor, and
 * the order of the flags.
 */
#include "command_table.h"

namespace sntest {
namespace {

using ChartsTest = CommandTableTest;

// Each query-bearing flag gets its own value, so a key bound to the wrong flag shows.
TEST_F(ChartsTest, Requests) {
  // Query keys come out sorted by name, and values are form-encoded: a blank becomes + and &
  // becomes %26, while a slash in a path segment becomes %2F. Defaults fill in absent flags, such
  // as latest=true, genre=All Genres for apple-music and limit=200 for twitch and
  // tiktok-top-tracks. An empty --latest= drops the key. Some flags travel under other keys:
  // soundcloud's --type as kind, and tiktok's --country_code as code2. A stray positional x lets a
  // list that would otherwise print help be sent.
  ExpectRequests({
      {{"charts", "airplay", "--type=tracks", "--duration=weekly", "--date=2024-06-01",
        "--since=2024-05-01", "--limit=5", "--country_code=US", "--latest=true"},
       "/api/charts/airplay/tracks?country_code=US&date=2024-06-01&duration=weekly&latest=true"
       "&limit=5&since=2024-05-01"},
      // Emptiness, not truth, decides the help: false is sent.
      {{"charts", "airplay", "--type=tracks", "--duration=daily", "--latest=false"},
       "/api/charts/airplay/tracks?duration=daily&latest=false"},
      {{"charts", "airplay", "--type=artists", "--duration=daily", "--since=2024-06-09"},
       "/api/charts/airplay/artists?duration=daily&since=2024-06-09"},
      {{"charts", "airplay", "x", "--type=tracks", "--duration=daily"},
       "/api/charts/airplay/tracks?duration=daily"},

      // The chart type fills the path; the insight travels as "type".
      {{"charts", "amazon-music", "--type=albums", "--insight=new_album",
        "--genre=Dance & Electronic", "--date=2024-01-01", "--code2=US", "--offset=10",
        "--latest=true"},
       "/api/charts/amazon/albums?code2=US&date=2024-01-01&genre=Dance+%26+Electronic"
       "&latest=true&offset=10&type=new_album"},
      {{"charts", "amazon-music", "--type=albums", "--insight=new_album", "--genre=Jazz",
        "--latest=true"},
       "/api/charts/amazon/albums?genre=Jazz&latest=true&type=new_album"},

      {{"charts", "apple-music", "--type=tracks", "--insight=top", "--date=2024-01-01",
        "--country_code=FR", "--city_id=7", "--genre=Jazz", "--offset=5", "--latest=false"},
       "/api/charts/applemusic/tracks?city_id=7&country_code=FR&date=2024-01-01&genre=Jazz"
       "&latest=false&offset=5&type=top"},
      {{"charts", "apple-music", "--type=albums", "--country_code=GB", "--latest=true"},
       "/api/charts/applemusic/albums?country_code=GB&genre=All+Genres&latest=true"},

      // latest defaults to true and is sent next to a date.
      {{"charts", "itunes", "--type=tracks", "--country_code=US", "--date=2022-08-03",
        "--genre=Rock", "--offset=3"},
       "/api/charts/itunes/tracks?country_code=US&date=2022-08-03&genre=Rock&latest=true"
       "&offset=3"},
      {{"charts", "itunes", "--type=videos", "--country_code=US", "--latest=", "--date=2022-08-03"},
       "/api/charts/itunes/videos?country_code=US&date=2022-08-03"},
      {{"charts", "itunes", "--type=videos", "--country_code=US", "--latest=", "x"},
       "/api/charts/itunes/videos?country_code=US"},
      {{"charts", "youtube", "--type=tracks", "--country_code=JP", "--date=2020-02-06",
        "--offset=2"},
       "/api/charts/youtube/tracks?country_code=JP&date=2020-02-06&latest=true&offset=2"},
      {{"charts", "youtube", "--type=a/b", "--country_code=JP"},
       "/api/charts/youtube/a%2Fb?country_code=JP&latest=true"},

      {{"charts", "deezer", "--country_code=FR", "--date=2019-03-18", "--latest=false"},
       "/api/charts/deezer?country_code=FR&date=2019-03-18&latest=false"},
      {{"charts", "shazam", "--country_code=FR", "--date=2023-12-27", "--city=Paris", "--genre=pop",
        "--offset=4", "--latest=true"},
       "/api/charts/shazam?city=Paris&country_code=FR&date=2023-12-27&genre=pop&latest=true"
       "&offset=4"},
      {{"charts", "shazam-cities", "--country_code=DE"}, "/api/charts/shazam/DE/cities"},
      {{"charts", "shazam-cities", "--country_code=", "x"}, "/api/charts/shazam//cities"},
      {{"charts", "soundcloud", "--country_code=US", "--date=2019-02-01", "--type=trending",
        "--genre=pop", "--offset=1", "--raw=false", "--latest=true"},
       "/api/charts/soundcloud?country_code=US&date=2019-02-01&genre=pop&kind=trending"
       "&latest=true&offset=1&raw=false"},
      {{"charts", "spotify-tracks", "--country_code=GB", "--date=2023-12-27", "--type=regional",
        "--interval=daily", "--offset=6", "--latest=false"},
       "/api/charts/spotify?country_code=GB&date=2023-12-27&interval=daily&latest=false&offset=6"
       "&type=regional"},
      {{"charts", "spotify-tracks", "--type=viral", "--interval=weekly", "--latest=true"},
       "/api/charts/spotify?interval=weekly&latest=true&type=viral"},
      // A country turns the chart into a country chart; user_chart_type is never sent.
      {{"charts", "tiktok", "--country_code=GB", "--date=2023-12-27", "--type=regional",
        "--user_chart_type=likes", "--interval=daily", "--offset=3", "--latest=true"},
       "/api/charts/tiktok/tracks?code2=GB&countryChart=true&date=2023-12-27&interval=daily"
       "&latest=true&offset=3&type=regional"},
      {{"charts", "tiktok", "--type=tracks", "--interval=weekly", "--latest=true"},
       "/api/charts/tiktok/tracks?interval=weekly&latest=true&type=tracks"},
      {{"charts", "tiktok", "--type=tracks", "x"}, "/api/charts/tiktok/tracks?type=tracks"},

      {{"charts", "beatport", "--date=2024-06-14", "--genre=drum-and-bass", "--offset=2"},
       "/api/charts/beatport?date=2024-06-14&genre=drum-and-bass&latest=true&offset=2"},
      {{"charts", "beatport", "--genre=house", "x"},
       "/api/charts/beatport?genre=house&latest=true"},
      {{"charts", "beatport", "--genre=", "--latest="}, "/api/charts/beatport"},
      {{"charts", "spotify-artists", "--date=2024-05-21", "--type=popularity", "--interval=daily",
        "--offset=5", "--latest=false"},
       "/api/charts/spotify/artists?date=2024-05-21&interval=daily&latest=false&offset=5"
       "&type=popularity"},
      {{"charts", "spotify-fresh-finds", "--date=2024-07-04", "--latest=true"},
       "/api/charts/spotify/freshfind?date=2024-07-04&latest=true"},
      {{"charts", "spotify-fresh-finds", "x"}, "/api/charts/spotify/freshfind"},
      {{"charts", "tiktok-top-tracks", "--date=2021-05-17", "--offset=20"},
       "/api/charts/tiktok/top-tracks-stats?date=2021-05-17&limit=200&offset=20"},
      {{"charts", "tiktok-top-tracks", "--date=2021-05-17", "--limit=50"},
       "/api/charts/tiktok/top-tracks-stats?date=2021-05-17&limit=50"},
      {{"charts", "twitch", "--date=2024-06-09", "--duration=daily", "--type=followers",
        "--since=2024-06-01", "--latest=false", "--limit=10"},
       "/api/charts/twitch/users?date=2024-06-09&duration=daily&latest=false&limit=10"
       "&since=2024-06-01&type=followers"},
      {{"charts", "twitch", "--duration=weekly", "--type=viewer_hours"},
       "/api/charts/twitch/users?duration=weekly&latest=true&limit=200&type=viewer_hours"},
      {{"charts", "twitch", "--duration=weekly", "--type=followers",
        "--latest=", "--since=2024-06-09"},
       "/api/charts/twitch/users?duration=weekly&limit=200&since=2024-06-09&type=followers"},
  });
}

TEST_F(ChartsTest, HelpAndRefusals) {
  ExpectHelp({"charts"}, {"charts"});
  // Each list leaves empty, or leaves out, a flag that the command tests, so the run prints the
  // command's help in place of a request. For commands that take a date or latest, leaving out
  // latest with no date is enough, as in the third airplay list. In the third tiktok list, a
  // country code does not make up for the missing latest. Compared with the Requests cases, the
  // same lists go out as requests once a stray positional argument is added.
  const std::vector<std::vector<std::string>> helps = {
      {"charts", "airplay", "--type=", "--duration=daily", "--latest=true"},
      {"charts", "airplay", "--type=tracks", "--duration=", "--latest=true"},
      {"charts", "airplay", "--type=tracks", "--duration=daily"},
      {"charts", "amazon-music", "--type=", "--insight=x", "--genre=Jazz", "--latest=true"},
      {"charts", "amazon-music", "--type=albums", "--insight=", "--genre=Jazz", "--latest=true"},
      {"charts", "amazon-music", "--type=albums", "--insight=x", "--genre=", "--latest=true"},
      {"charts", "amazon-music", "--type=albums", "--insight=x", "--genre=Jazz"},
      {"charts", "apple-music", "--type=", "--country_code=US", "--latest=true"},
      {"charts", "apple-music", "--type=tracks", "--country_code=", "--latest=true"},
      {"charts", "apple-music", "--type=tracks", "--country_code=US"},
      {"charts", "itunes", "--type=tracks", "--country_code=US", "--latest="},
      {"charts", "itunes", "--type=tracks", "--country_code=US", "--latest=", "--date="},
      {"charts", "youtube", "--type=tracks", "--country_code=US", "--latest="},
      {"charts", "deezer", "--country_code=", "--latest=true"},
      {"charts", "deezer", "--country_code=US"},
      {"charts", "shazam", "--country_code=", "--latest=true"},
      {"charts", "shazam", "--country_code=DE"},
      {"charts", "shazam-cities", "--country_code="},
      {"charts", "soundcloud", "--country_code=", "--type=top", "--latest=true"},
      {"charts", "soundcloud", "--country_code=US", "--type=", "--latest=true"},
      {"charts", "soundcloud", "--country_code=US", "--type=top"},
      {"charts", "spotify-tracks", "--type=", "--interval=daily", "--latest=true"},
      {"charts", "spotify-tracks", "--type=viral", "--interval=", "--latest=true"},
      {"charts", "spotify-tracks", "--type=viral", "--interval=daily"},
      // interval is not required, but the help test still asks for it.
      {"charts", "tiktok", "--type=tracks", "--latest=true"},
      {"charts", "tiktok", "--type=", "--interval=daily", "--latest=true"},
      {"charts", "tiktok", "--type=tracks", "--interval=daily", "--country_code=US"},
      {"charts", "spotify-artists", "--type=", "--interval=daily", "--latest=true"},
      {"charts", "spotify-artists", "--type=popularity", "--interval=", "--latest=true"},
      {"charts", "spotify-artists", "--type=popularity", "--interval=daily"},
      {"charts", "spotify-fresh-finds"},
      {"charts", "spotify-fresh-finds", "--date=", "--latest="},
      {"charts", "tiktok-top-tracks", "--date="},
      // Only since and latest are tested, so a date does not help.
      {"charts", "twitch", "--duration=daily", "--type=followers",
       "--latest=", "--date=2024-06-09"},
  };
  // ExpectHelp gets the group and the command, the first two words, as the help it should match.
  for (const std::vector<std::string>& args : helps) {
    ExpectHelp(args, {args[0], args[1]});
  }

  // Each refusal must name, in this order, the required flags that the given arguments leave
  // unset. Flags already given, such as youtube's --type, drop out of the list.
  ExpectRequiredFlags({"charts", "airplay"}, "\"type\", \"duration\"");
  // Here type and latest are given, so only insight and genre remain to be named.
  ExpectRequiredFlags({"charts", "amazon-music", "--type=tracks", "--latest=true"},
                      "\"insight\", \"genre\"");
  ExpectRequiredFlags({"charts", "apple-music"}, "\"type\", \"country_code\"");
  ExpectRequiredFlags({"charts", "itunes"}, "\"type\", \"country_code\"");
  ExpectRequiredFlags({"charts", "youtube", "--type=tracks"}, "\"country_code\"");
  // deezer is given --latest=true, so country_code is the one flag left to name.
  ExpectRequiredFlags({"charts", "deezer", "--latest=true"}, "\"country_code\"");
  ExpectRequiredFlags({"charts", "shazam"}, "\"country_code\"");
  // Left unset, shazam-cities' country_code is refused. Set but empty, it prints help. Empty with
  // a stray argument, it is sent with an empty path segment.
  ExpectRequiredFlags({"charts", "shazam-cities"}, "\"country_code\"");
  ExpectRequiredFlags({"charts", "soundcloud"}, "\"country_code\", \"type\"");
  ExpectRequiredFlags({"charts", "spotify-tracks", "--country_code=US"}, "\"type\", \"interval\"");
  // With --interval given, type is the one flag named.
  ExpectRequiredFlags({"charts", "tiktok", "--interval=daily"}, "\"type\"");
  ExpectRequiredFlags({"charts", "beatport", "--latest=true"}, "\"genre\"");
  ExpectRequiredFlags({"charts", "spotify-artists"}, "\"type\", \"interval\"");
  ExpectRequiredFlags({"charts", "tiktok-top-tracks"}, "\"date\"");
  ExpectRequiredFlags({"charts", "twitch", "--since=2024-06-09"}, "\"duration\", \"type\"");

  // Words after -- run no chart and print nothing, and the exit status is 0.
  const RunResult nothing = Sn({"charts", "--", "foo"});
  EXPECT_TRUE(ExitedWith(nothing, 0));
  EXPECT_EQ(nothing.out, "");
}

TEST_F(ChartsTest, HelpTexts) {
  // The group help opens with a single sentence pointing to the general charts documentation,
  // followed directly by the usage section.
  const std::string group = Sn({"charts", "--help"}).out;
  EXPECT_TRUE(group.starts_with(
      "General Charts API documentation at https://api.sonaris.io/apidoc/"
      "#api-Charts-ChartIntroduction along with other endpoint documentation for specific "
      "charts.\n\nUsage:"))
      << group;
  // The commands are listed here in name order, each with its one-line summary. tiktok and
  // tiktok-top-tracks share the same summary word for word.
  ExpectGroupListing(
      "charts",
      {
          {"airplay", "Get insights for tracks or artists on Airplay Charts."},
          {"amazon-music", "Get insights for tracks or artists on Amazon Music Charts."},
          {"apple-music", "Get insights for tracks or artists on Apple Music Charts."},
          {"beatport", "Get insights for tracks on Beatport Charts."},
          {"deezer",
           "Get insights for the top tracks on Deezer for a specific day in a specific country."},
          {"itunes", "Get insights for tracks, albums, trends, or videos on iTunes Charts."},
          {"shazam",
           "Get insights for the top tracks on Shazam for a specific day in a specific country."},
          {"shazam-cities", "Get a list of valid cities in a specific country for Shazam charts."},
          {"soundcloud",
           "Get insights for the top tracks on SoundCloud for a specific day in a specific "
           "country."},
          {"spotify-artists", "Get insights for artists on Spotify Charts for a specific date."},
          {"spotify-fresh-finds",
           "Get insights for tracks on Spotify Fresh Finds Charts for a specific date."},
          {"spotify-tracks", "Get insights for tracks on Spotify Charts for a specific date."},
          {"tiktok", "Get insights for tracks on TikTok Charts for a specific date."},
          {"tiktok-top-tracks", "Get insights for tracks on TikTok Charts for a specific date."},
          {"twitch", "Get insights for users on Twitch Charts."},
          {"youtube", "Get insights for tracks, albums, trends, or videos on YouTube Charts."},
      });

  // The shared start of each command's documentation line. The anchors below complete it.
  const std::string doc = "Full API endpoint documentation at https://api.sonaris.io/apidoc/";
  // Only airplay, amazon-music and apple-music begin with a sentence about the date-or-latest
  // choice, and airplay also names since there. The others open with the documentation line alone.
  const std::vector<std::pair<std::string, std::string>> heads = {
      {"airplay", "One of the flags \"date\", \"since\", or \"latest\" is required.\n\n" + doc +
                      "#api-Charts-GetAirplayChart"},
      {"amazon-music", "One of the flags \"date\" or \"latest\" is required.\n\n" + doc +
                           "#api-Charts-GetAmazonMusicChart"},
      {"apple-music", "One of the flags \"date\" or \"latest\" is required.\n\n" + doc +
                          "#api-Charts-GetAppleMusicChart"},
      {"itunes", doc + "#api-Charts-GetiTunesChart"},
      {"youtube", doc + "#api-Charts-GetYoutubeChart"},
      {"deezer", doc + "#api-Charts-GetDeezerChart"},
      {"shazam", doc + "#api-Charts-GetShazamChart"},
      {"shazam-cities", doc + "#api-Charts-GetShazamCities"},
      {"soundcloud", doc + "#api-Charts-GetSoundCloudChart"},
      {"spotify-tracks", doc + "#api-Charts-GetSpotifyTracksChart"},
      {"tiktok", doc + "#api-Charts-GetTiktokTracksChart"},
      {"beatport", doc + "#api-Charts-GetBeatportChart"},
      {"spotify-artists", doc + "#api-Charts-GetSpotifyArtistsChart"},
      {"spotify-fresh-finds", doc + "#api-Charts-GetSpotifyFreshfindChart"},
      {"tiktok-top-tracks", doc + "#api-Charts-GetTikTokTopTracksChart"},
      {"twitch", doc + "#api-Charts-GetTwitchChart"},
  };
  // Each help must begin with its head, then a blank line and the usage section, so nothing may
  // come before or between them.
  for (const auto& [command, head] : heads) {
    const std::string help = Sn({"charts", command, "--help"}).out;
    EXPECT_TRUE(help.starts_with(head + "\n\nUsage:")) << help;
  }

  // Flags are listed as defined, defaults shown; only spotify-fresh-finds sorts them.
  EXPECT_NE(
      Sn({"charts", "airplay", "--help"})
          .out.find("Flags:\n"
                    "      --type string           The chart type (aka \"chart_type\" in API) to "
                    "return. Allowed values: 'monthly_listeners', 'popularity', 'followers', "
                    "'playlist_count', 'playlist_reach'.\n"
                    "      --date string           Charting date in ISO date format YYYY-MM-DD\n"
                    "      --since string          Start date in ISO date format YYYY-MM-DD\n"
                    "      --limit string          Maximum number of results to be returned\n"
                    "      --duration string       The duration of the chart. Allowed values: "
                    "'daily', 'weekly' (default \"daily\")\n"
                    "      --country_code string   Filter by chart's country code in ISO Alpha-2 "
                    "format. Allowed values: 'GLOBAL', 'US', 'JP', 'DE', 'CA', ...\n"
                    "      --latest string         If true, returns the latest data point "
                    "available regardless of date. Allowed values: 'true', 'false'\n"
                    "  -h, --help                  help for airplay\n"),
      std::string::npos);
  // Here -h, --help sits between --date and --latest, which is the sorted order, and the date
  // flag's text adds the exception for latest. The airplay block above keeps definition order
  // instead, with help last, and shows duration's default.
  EXPECT_NE(Sn({"charts", "spotify-fresh-finds", "--help"})
                .out.find("Flags:\n"
                          "      --date string     Charting date in ISO date format YYYY-MM-DD. "
                          "Required unless 'latest' flag is true.\n"
                          "  -h, --help            help for spotify-fresh-finds\n"
                          "      --latest string   If true, returns the latest data point "
                          "available regardless of date. Allowed values: 'true', 'false'\n"),
            std::string::npos);
}

}  // namespace
}  // namespace sntest
