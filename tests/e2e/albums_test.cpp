/*
 * End-to-end checks of the albums group: the path and query each command line sends, when sn shows
 * help or names missing flags instead of sending, and the help texts with their links.
 */
#include "command_table.h"

namespace sntest {
namespace {

using AlbumsTest = CommandTableTest;

TEST_F(AlbumsTest, Requests) {
  // Each row pairs a command line with the path and query expected. In these rows the query keys
  // come out alphabetically whatever the flag order, and an empty filter such as --indie= sends
  // nothing. An empty id followed by another word still requests /api/album/, whereas an empty id
  // alone brings help below. The id "a/b?c" is percent-encoded so that it stays one path segment.
  ExpectRequests({
      {{"albums", "charts", "--platform=applemusic", "--id=35317628", "--since", "2024-06-01",
        "--until", "2024-06-30"},
       "/api/album/35317628/applemusic/charts?since=2024-06-01&until=2024-06-30"},
      {{"albums", "charts", "--platform=applemusic", "--id=35317628", "--since", "2024-06-01"},
       "/api/album/35317628/applemusic/charts?since=2024-06-01"},
      {{"albums", "metadata", "--id=3911589"}, "/api/album/3911589"},
      {{"albums", "metadata", "--id=", "foo"}, "/api/album/"},
      // limit has a default, so it is there unless emptied.
      {{"albums", "playlists", "--id=35317628", "--platform=spotify", "--status=current"},
       "/api/album/35317628/spotify/current/playlists?limit=10"},
      {{"albums", "playlists", "--id=35317628", "--platform=spotify", "--status=current",
        "--limit="},
       "/api/album/35317628/spotify/current/playlists"},
      // Each filter gets its own value, so a key bound to the wrong flag shows.
      {{"albums",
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
       "/api/album/7/deezer/past/playlists?audiobook=17&brand=13&chart=8&deezerPartner=7"
       "&editorial=2&editorialBrand=5&fullyPersonalized=12&hundredPercent=10&indie=1&limit=5"
       "&majorCurator=3&musicBrand=14&newMusicFriday=4&nonMusicBrand=15&offset=20"
       "&personalityArtist=18&personalized=6&popularIndie=16&radio=11&since=2024-01-01&thisIs=9"
       "&until=2024-02-01"},
      {{"albums", "playlists", "--id=1", "--platform=spotify", "--status=current",
        "--indie=", "--chart=false"},
       "/api/album/1/spotify/current/playlists?chart=false&limit=10"},
      // The platform and the statistic are fixed.
      {{"albums", "stats", "--id=6382276"}, "/api/album/6382276/spotify/followers"},
      {{"albums", "stats", "--id=6382276", "--since=2024-01-01", "--until=2024-03-01",
        "--latest=true"},
       "/api/album/6382276/spotify/followers?latest=true&since=2024-01-01&until=2024-03-01"},
      {{"albums", "tracks", "--id=35317628"}, "/api/album/35317628/tracks"},
      {{"albums", "tracks", "--id=a/b?c"}, "/api/album/a%2Fb%3Fc/tracks"},
  });
}

// The second argument names the command whose help is expected. Each command here shows its help
// when one of its required flags is typed with an empty value.
TEST_F(AlbumsTest, HelpAndRefusals) {
  ExpectHelp({"albums"}, {"albums"});
  ExpectHelp({"albums", "charts", "--platform=", "--id=1"}, {"albums", "charts"});
  ExpectHelp({"albums", "charts", "--platform=itunes", "--id="}, {"albums", "charts"});
  ExpectHelp({"albums", "metadata", "--id="}, {"albums", "metadata"});
  ExpectHelp({"albums", "playlists", "--id=", "--platform=spotify", "--status=current"},
             {"albums", "playlists"});
  ExpectHelp({"albums", "playlists", "--id=1", "--platform=", "--status=current"},
             {"albums", "playlists"});
  ExpectHelp({"albums", "playlists", "--id=1", "--platform=spotify", "--status="},
             {"albums", "playlists"});
  ExpectHelp({"albums", "stats", "--id="}, {"albums", "stats"});
  ExpectHelp({"albums", "tracks", "--id="}, {"albums", "tracks"});

  // The quoted names follow the command's own order, not the alphabet: charts lists platform
  // before id.
  ExpectRequiredFlags({"albums", "charts"}, "\"platform\", \"id\"");
  ExpectRequiredFlags({"albums", "metadata"}, "\"id\"");
  // status must be typed although it has a default.
  ExpectRequiredFlags({"albums", "playlists", "--id=1", "--platform=spotify"}, "\"status\"");
  ExpectRequiredFlags({"albums", "stats"}, "\"id\"");
  ExpectRequiredFlags({"albums", "tracks"}, "\"id\"");

  // The group followed by "--" and any word ends with exit 0 and prints nothing.
  const RunResult nothing = Sn({"albums", "--", "anything"});
  EXPECT_TRUE(ExitedWith(nothing, 0));
  EXPECT_EQ(nothing.out, "");
}

TEST_F(AlbumsTest, HelpTexts) {
  // Each command of the group is listed with its short text.
  ExpectGroupListing(
      "albums",
      {
          {"charts", "Get the charts for this album."},
          {"metadata", "Lookup a specific album"},
          {"playlists", "Get the playlists for a specific album."},
          {"stats",
           "Get Spotify popularity statistics (aka follower counts) for a specific album."},
          {"tracks", "Get the tracks for a specific album."},
      });
  // How the text before the usage ends: the Short text where there is no Long, else the link.
  const std::vector<std::pair<std::string, std::string>> openings = {
      {"charts", "/apidoc/#api-Album-getAlbumCharts"},
      {"metadata", "Lookup a specific album"},
      {"playlists", "/apidoc/#api-Album-GetPlaylistsByAlbums"},
      {"stats", "/apidoc/#api-Album-GetCurrentPopularityByAlbum"},
      {"tracks", "/apidoc/#api-Album-GetAlbumTracks"},
  };
  // For each command, the help before "\n\nUsage:" must end with its documentation link. metadata
  // has no long text, so its help must end with its short text instead. If "Usage:" were absent,
  // find would return npos and the whole help would be checked.
  for (const auto& [command, opening] : openings) {
    const std::string help = Sn({"albums", command, "--help"}).out;
    EXPECT_TRUE(help.substr(0, help.find("\n\nUsage:")).ends_with(opening)) << help;
  }
}

}  // namespace
}  // namespace sntest
