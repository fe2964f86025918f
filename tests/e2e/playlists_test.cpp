/*
 * Tests the playlists command group against the fake server through the helpers of
 * CommandTableTest. Each request case pairs the arguments given to sn with the request target the
 * server should receive. Further tests cover which incomplete invocations print help, which are
 * refused for missing required flags, and what the group and command help texts show.
 */
#include "command_table.h"

namespace sntest {
namespace {

using PlaylistsTest = CommandTableTest;

TEST_F(PlaylistsTest, Requests) {
  // Across these cases, query parameters come out in alphabetical order whatever order the flags
  // were typed in. For example, journey's --sortColumn, --sortOrderDesc, --limit, --offset yields
  // limit&offset&sortColumn&sortOrderDesc. A flag given an empty value is left out of the query
  // but stays as an empty path segment, as "--type=" giving "by//9". Reserved characters in a path
  // value are percent-encoded, so "a/b?c" becomes "a%2Fb%3Fc".
  ExpectRequests({
      {{"playlists", "evolution", "--type=artist", "--id=5408"},
       "/api/playlist/by/artist/5408/evolution"},
      {{"playlists", "evolution", "--type=track", "--id=9", "--since=2024-01-01",
        "--until=2024-02-01"},
       "/api/playlist/by/track/9/evolution?since=2024-01-01&until=2024-02-01"},
      // A positional argument lifts the help-and-exit rule.
      {{"playlists", "evolution", "--type=", "--id=9", "x"}, "/api/playlist/by//9/evolution"},
      {{"playlists", "journey", "--platform=spotify", "--id=1189520191", "--sortColumn=followers",
        "--sortOrderDesc=false", "--limit=5", "--offset=10"},
       "/api/playlist/spotify/1189520191/journey-progression/journey"
       "?limit=5&offset=10&sortColumn=followers&sortOrderDesc=false"},
      {{"playlists", "progression", "--platform=deezer", "--id=1189520191", "--sortColumn=overlap",
        "--sortOrderDesc=true", "--limit=3", "--offset=6"},
       "/api/playlist/deezer/1189520191/journey-progression/progression"
       "?limit=3&offset=6&sortColumn=overlap&sortOrderDesc=true"},
      {{"playlists", "progression", "--platform=deezer", "--id=1"},
       "/api/playlist/deezer/1/journey-progression/progression"},
      // The service, not the command, insists on a storefront for Apple Music.
      {{"playlists", "last-updated", "--platform=applemusic", "--id=76761"},
       "/api/playlist/applemusic/76761/updated"},
      {{"playlists", "last-updated", "--platform=applemusic", "--id=76761", "--storefront=us"},
       "/api/playlist/applemusic/76761/updated?storefront=us"},
      {{"playlists", "metadata", "--id=1644742", "--platform=spotify"},
       "/api/playlist/spotify/1644742"},
      {{"playlists", "metadata", "--id=a/b?c", "--platform=spotify"},
       "/api/playlist/spotify/a%2Fb%3Fc"},
      {{"playlists", "similar", "--id=179228", "--platform=spotify"},
       "/api/playlist/spotify/179228/similarplaylists"},
      {{"playlists", "similar", "--id=179228", "--platform=applemusic", "--storefront=US",
        "--indie=true", "--limit=3", "--offset=6"},
       "/api/playlist/applemusic/179228/"
       "similarplaylists?indie=true&limit=3&offset=6&storefront=US"},
      {{"playlists", "snapshot", "--platform=spotify", "--id=179228", "--date=2018-10-01",
        "--storefront=us"},
       "/api/playlist/spotify/179228/snapshot?date=2018-10-01&storefront=us"},
      // date is required but may be given empty.
      {{"playlists", "snapshot", "--platform=spotify", "--id=179228", "--date="},
       "/api/playlist/spotify/179228/snapshot"},
      {{"playlists", "stats", "--platform=spotify", "--id=179228", "--since=2023-06-09",
        "--until=2023-06-17"},
       "/api/playlist/spotify/179228/stats?since=2023-06-09&until=2023-06-17"},
      // The status travels in the path only.
      {{"playlists", "tracks", "--platform=spotify", "--id=179228"},
       "/api/playlist/spotify/179228/current/tracks"},
      {{"playlists", "tracks", "--platform=spotify", "--id=1645060", "--status=past",
        "--storefront=us", "--withDetails=false", "--since=2024-01-01", "--until=2024-02-01",
        "--limit=1", "--offset=2"},
       "/api/playlist/spotify/1645060/past/tracks"
       "?limit=1&offset=2&since=2024-01-01&storefront=us&until=2024-02-01&withDetails=false"},
      {{"playlists", "tracks", "--platform=spotify", "--id=1", "--status="},
       "/api/playlist/spotify/1//tracks"},
  });
}

// Without a positional word or --platform, list uses spotify as the platform segment. Several
// flags are renamed in the query: --curators becomes curatorIds and --tags becomes tagIds.
TEST_F(PlaylistsTest, ListRequests) {
  // The shortlists cases show the list expanded into one shortlistIds%5B%5D ("shortlistIds[]")
  // parameter per element. An empty middle element is kept as an empty value: "4,,5" gives three
  // parameters. The tags list, by contrast, travels as a single value whose comma is encoded as
  // %2C.
  ExpectRequests({
      {{"playlists", "list"}, "/api/playlist/spotify/lists"},
      // The word of "list <platform>" names the platform; --platform, when typed, wins.
      {{"playlists", "list", "deezer"}, "/api/playlist/deezer/lists"},
      {{"playlists", "list", "--platform=deezer"}, "/api/playlist/deezer/lists"},
      {{"playlists", "list", "deezer", "--platform=amazon"}, "/api/playlist/amazon/lists"},
      {{"playlists", "list", "--platform=spotify", "deezer"}, "/api/playlist/spotify/lists"},
      {{"playlists", "list", "deezer", "--platform="}, "/api/playlist//lists"},
      {{"playlists", "list", "--platform=youtube", "--sortColumn=followers", "--sortOrderDesc=true",
        "--code2=US", "--limit=20", "--offset=5", "--tags=1,2", "--curators=7", "--indie=false",
        "--majorCurator=true", "--editorial=false", "--newMusicFriday=true", "--shortlists=3,4"},
       "/api/playlist/youtube/lists?code2=US&curatorIds=7&editorial=false&indie=false&limit=20"
       "&majorCurator=true&newMusicFriday=true&offset=5&shortlistIds%5B%5D=3"
       "&shortlistIds%5B%5D=4&sortColumn=followers&sortOrderDesc=true&tagIds=1%2C2"},
      {{"playlists", "list", "--shortlists=4,,5"},
       "/api/playlist/spotify/lists?shortlistIds%5B%5D=4&shortlistIds%5B%5D=&shortlistIds%5B%5D=5"},
      {{"playlists", "list", "--shortlists=,4", "--indie="}, "/api/playlist/spotify/lists"},
  });
}

TEST_F(PlaylistsTest, HelpAndRefusals) {
  // The group named alone, with no command, shows the group's help.
  ExpectHelp({"playlists"}, {"playlists"});
  // Each entry gives a required flag an empty value and adds no positional word, so the command
  // prints its help instead of sending a request. Compare the evolution case in Requests, where
  // the trailing "x" makes the same empty --type= reach the server.
  const std::vector<std::pair<std::vector<std::string>, std::string>> helps = {
      {{"--type=", "--id=5408"}, "evolution"},
      {{"--type=artist", "--id="}, "evolution"},
      {{"--platform=", "--id=1"}, "journey"},
      {{"--platform=spotify", "--id="}, "progression"},
      {{"--platform=", "--id=1"}, "last-updated"},
      {{"--id=", "--platform=spotify"}, "metadata"},
      {{"--id=1", "--platform="}, "similar"},
      {{"--platform=", "--id=1", "--date=2018-10-01"}, "snapshot"},
      {{"--platform=spotify", "--id="}, "stats"},
      {{"--platform=spotify", "--id=", "--status=past"}, "tracks"},
      {{"--platform="}, "list"},
  };
  // The command word goes right after the group and ahead of the flags. An entry such as {"--id=",
  // "--platform=spotify"}, "metadata" becomes "playlists metadata --id= --platform=spotify".
  for (const auto& [flags, command] : helps) {
    std::vector<std::string> args = {"playlists", command};
    args.insert(args.end(), flags.begin(), flags.end());
    ExpectHelp(args, {"playlists", command});
  }

  // The expected names follow each command's own flag order, not alphabetical order: metadata
  // lists "id" before "platform" while journey lists "platform" first. Only flags left out are
  // named, so last-updated given --platform reports just "id", and snapshot given both platform
  // and id reports just "date".
  ExpectRequiredFlags({"playlists", "evolution"}, "\"type\", \"id\"");
  ExpectRequiredFlags({"playlists", "journey"}, "\"platform\", \"id\"");
  ExpectRequiredFlags({"playlists", "last-updated", "--platform=spotify"}, "\"id\"");
  ExpectRequiredFlags({"playlists", "metadata"}, "\"id\", \"platform\"");
  ExpectRequiredFlags({"playlists", "progression", "--id=1"}, "\"platform\"");
  ExpectRequiredFlags({"playlists", "similar"}, "\"id\", \"platform\"");
  ExpectRequiredFlags({"playlists", "snapshot", "--platform=spotify", "--id=179228"}, "\"date\"");
  ExpectRequiredFlags({"playlists", "stats"}, "\"platform\", \"id\"");
  ExpectRequiredFlags({"playlists", "tracks"}, "\"platform\", \"id\"");
}

TEST_F(PlaylistsTest, HelpTexts) {
  const std::string group = Sn({"playlists", "--help"}).out;
  // The expected commands are in alphabetical order, each with its one-line summary.
  ExpectGroupListing(
      "playlists",
      {
          {"evolution", "Get the evolution of playlists for a specific artist, track, or album."},
          {"journey", "Get the journey information for a specific playlist."},
          {"last-updated", "Get the last updated timestamps for a specific playlist."},
          {"list", "Lookup a list of playlists based on various params."},
          {"metadata", "Lookup a playlist by platform and Sonaris playlist id"},
          {"progression", "Get the progression information for a specific playlist."},
          {"similar", "Get other playlists that are similar to a specific playlist."},
          {"snapshot", "Get the last updated timestamps for a specific playlist."},
          {"stats", "Get various statistics for a specific playlist."},
          {"tracks", "Get the tracks for a specific playlist."},
      });
  // Each anchor is the fragment that command's help should link to.
  const std::vector<std::pair<std::string, std::string>> anchors = {
      {"evolution", "#api-Playlist-GetEvolution"},
      {"journey", "#api-Playlist-GetPlaylistJourneyProgress"},
      {"last-updated", "#api-Playlist-GetPlaylistLastUpdatedProgress"},
      {"list", "#api-Artist-getPlayList"},
      {"metadata", "#api-Playlist-GetPlaylistMetadata"},
      {"progression", "#api-Playlist-GetPlaylistProgressionProgress"},
      {"similar", "#api-Recommendation-GetSimilarPlaylists"},
      {"snapshot", "#api-Playlist-GetPlaylistSnapshotProgress"},
      {"stats", "#api-Playlist-GetPlaylistStats"},
      {"tracks", "#api-Playlist-GetTracksByPlaylist"},
  };
  for (const auto& [command, anchor] : anchors) {
    const std::string help = Sn({"playlists", command, "--help"}).out;
    // Only the text before the first blank line that precedes "Usage:" is checked, and it must end
    // with the documentation address ending in "/apidoc/" plus the anchor. So the link is the last
    // thing in the description.
    EXPECT_TRUE(help.substr(0, help.find("\n\nUsage:")).ends_with("/apidoc/" + anchor)) << help;
  }
  // The second example line of list begins with a tab, and offset closes the first flag group.
  const std::string list = Sn({"playlists", "list", "--help"}).out;
  // The first example keeps the two-space indent, while the second follows on the next line with
  // its tab.
  EXPECT_NE(list.find("  sn playlists list\n\tsn playlists list spotify --majorCurator=false"),
            std::string::npos)
      << list;
  // The offset description ends with a newline, then two more before the --tags line, so the flag
  // groups show up as separated blocks.
  EXPECT_NE(list.find("Offset of entries to be returned\n\n\n      --tags"), std::string::npos)
      << list;
}

}  // namespace
}  // namespace sntest
