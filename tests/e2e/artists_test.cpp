/*
 * End-to-end checks of the artists group: the request each command line sends, which flags must be
 * typed, when an empty value brings help instead of a request, and the help texts with their
 * documentation links. Rows given to ExpectRequests pair a command line with the path and query
 * expected, and in all of them the query keys come out in alphabetical order.
 */
#include "command_table.h"

namespace sntest {
namespace {

using ArtistsTest = CommandTableTest;

TEST_F(ArtistsTest, CatalogueRequests) {
  // An empty id does not bring help for every command. metadata with a further word requests
  // /api/artist/, and get-urls and albums put an empty segment into the path. get-ids puts the
  // platform before the id in its path. --type travels as artist_type. top-tracks names the same
  // fixed platform in its path in both rows, and tv asks for a path ending in tvmaze.
  ExpectRequests({
      {{"artists", "metadata", "--id=1054"}, "/api/artist/1054"},
      {{"artists", "metadata", "--id=", "x"}, "/api/artist/"},
      // aggregate is always sent and cannot be changed.
      {{"artists", "get-ids", "--platform=sonaris", "--id=1054"},
       "/api/artist/sonaris/1054/get-ids?aggregate=true"},
      {{"artists", "get-ids", "--platform=spotify", "--id=07YZf4", "--limit=5", "--offset=10"},
       "/api/artist/spotify/07YZf4/get-ids?aggregate=true&limit=5&offset=10"},
      {{"artists", "get-urls", "--id=72449"}, "/api/artist/72449/urls"},
      {{"artists", "get-urls", "--id="}, "/api/artist//urls"},
      {{"artists", "albums", "--id=3380"}, "/api/artist/3380/albums"},
      {{"artists", "albums", "--id=3380", "--limit=5", "--offset=1", "--sortColumn=release_date",
        "--sortOrderDesc=true"},
       "/api/artist/3380/albums?limit=5&offset=1&sortColumn=release_date&sortOrderDesc=true"},
      {{"artists", "albums", "--id="}, "/api/artist//albums"},
      {{"artists", "tracks", "--id=206557", "--type=featured"},
       "/api/artist/206557/tracks?artist_type=featured"},
      {{"artists", "tracks", "--id=1820", "--type=main", "--limit=50", "--offset=100"},
       "/api/artist/1820/tracks?artist_type=main&limit=50&offset=100"},
      {{"artists", "top-tracks", "--id=1820"}, "/api/artist/1820/top-tracks/tiktok"},
      {{"artists", "top-tracks", "--id=2762", "--limit=100"},
       "/api/artist/2762/top-tracks/tiktok?limit=100"},
      {{"artists", "riaa", "--id=1054"}, "/api/artist/1054/riaa"},
      {{"artists", "tv", "--id=3648"}, "/api/artist/3648/tvmaze"},
  });
}

TEST_F(ArtistsTest, AudienceRequests) {
  // fan-metrics puts the platform in the path and every other flag in the query, sorted so that
  // city_id comes before code2. monthly-listeners asks for where-people-listen. social-audience
  // sends the platform as domain, and an empty platform just leaves domain out instead of bringing
  // help. The other audience commands map to their *-audience-stats paths, and the dates command
  // adds /dates.
  ExpectRequests({
      {{"artists", "fan-metrics", "--id=439", "--platform=instagram"},
       "/api/artist/439/stat/instagram"},
      {{"artists", "fan-metrics", "--id=07YZf4", "--platform=spotify", "--field=followers",
        "--since=2024-01-01", "--until=2024-02-01", "--latest=false", "--interpolated=true",
        "--isDomainId=true", "--code2=US", "--city_id=5"},
       "/api/artist/07YZf4/stat/spotify?city_id=5&code2=US&field=followers&interpolated=true"
       "&isDomainId=true&latest=false&since=2024-01-01&until=2024-02-01"},
      {{"artists", "monthly-listeners", "--id=22", "--latest=true"},
       "/api/artist/22/where-people-listen?latest=true"},
      {{"artists", "monthly-listeners", "--id=755", "--since=2023-06-17", "--until=2023-07-17",
        "--limit=3", "--offset=6", "--latest=true"},
       "/api/artist/755/where-people-listen?latest=true&limit=3&offset=6&since=2023-06-17"
       "&until=2023-07-17"},
      // The platform travels as "domain".
      {{"artists", "social-audience", "--id=72449", "--platform=instagram",
        "--audienceType=followers", "--statsType=demographic", "--since=2023-12-27",
        "--until=2024-01-27", "--limit=4", "--offset=8"},
       "/api/artist/72449/social-audience-stats?audienceType=followers&domain=instagram&limit=4"
       "&offset=8&since=2023-12-27&statsType=demographic&until=2024-01-27"},
      {{"artists", "social-audience", "--id=1", "--platform=", "--audienceType=a", "--statsType=b"},
       "/api/artist/1/social-audience-stats?audienceType=a&statsType=b"},
      {{"artists", "instagram-audience", "--id=2762", "--date=2024-01-01", "--geoOnly=true"},
       "/api/artist/2762/instagram-audience-stats?date=2024-01-01&geoOnly=true"},
      {{"artists", "instagram-audience-dates", "--id=2762"},
       "/api/artist/2762/instagram-audience-stats/dates"},
      {{"artists", "tiktok-audience", "--id=2762", "--date=2024-01-01"},
       "/api/artist/2762/tiktok-audience-stats?date=2024-01-01"},
      {{"artists", "youtube-audience", "--id=2762", "--date=2024-01-01", "--geoOnly=false"},
       "/api/artist/2762/youtube-audience-stats?date=2024-01-01&geoOnly=false"},
      {{"artists", "youtube-views", "--id=1820"}, "/api/artist/1820/market-coverage-views/youtube"},
  });
}

TEST_F(ArtistsTest, ListRankingAndRelationRequests) {
  // list has no required flags and sends no query when no filter is given. The pronoun "she/her"
  // is percent-encoded as she%2Fher so that its slash stays inside the value. related sends
  // limit=10 unless --limit is given, and an empty --limit drops it. career with an empty id still
  // sends a request.
  ExpectRequests({
      {{"artists", "list"}, "/api/artist/list/filter"},
      {{"artists", "list", "--band=true", "--career_stage=mainstream", "--career_trend=growth",
        "--code2=FR", "--firstReleaseDaysAgo=365", "--limit=20", "--offset=40", "--pronoun=she/her",
        "--sortColumn=sp_followers", "--sortOrderDesc=true", "--subTagId=12", "--tagId=3"},
       "/api/artist/list/filter?band=true&career_stage=mainstream&career_trend=growth&code2=FR"
       "&firstReleaseDaysAgo=365&limit=20&offset=40&pronoun=she%2Fher&sortColumn=sp_followers"
       "&sortOrderDesc=true&subTagId=12&tagId=3"},
      {{"artists", "rank", "--id=3380"}, "/api/artist/3380/artist-rank"},
      {{"artists", "rank", "--id=3380", "--metric=sp_followers", "--code2=US", "--genre=7"},
       "/api/artist/3380/artist-rank?code2=US&genre=7&metric=sp_followers"},
      {{"artists", "career", "--id=3380", "--since=2024-01-01", "--until=2024-06-01", "--limit=2",
        "--offset=4"},
       "/api/artist/3380/career?limit=2&offset=4&since=2024-01-01&until=2024-06-01"},
      {{"artists", "career", "--id="}, "/api/artist//career"},
      {{"artists", "related", "--id=1054"}, "/api/artist/1054/relatedartists?limit=10"},
      {{"artists", "related", "--id=1054", "--limit="}, "/api/artist/1054/relatedartists"},
      {{"artists", "related", "--id=1054", "--limit=3", "--fromDaysAgo=30", "--toDaysAgo=1"},
       "/api/artist/1054/relatedartists?fromDaysAgo=30&limit=3&toDaysAgo=1"},
      {{"artists", "neighbors", "--id=3380", "--metric=sp_popularity", "--limit=5", "--type=genre"},
       "/api/artist/3380/neighboring-artists?limit=5&metric=sp_popularity&type=genre"},
  });
}

// stars and platforms are lists: one parameter per comma-separated piece,
// none at all when the first piece is empty.
TEST_F(ArtistsTest, MilestonesListFlags) {
  // Each list parameter is named platforms[] or stars[], with the brackets percent-encoded.
  // platforms has a one-value default, and an empty --platforms drops that default as well. "4,,5"
  // sends three stars, the middle one empty, and "4," sends 4 and then an empty one.
  ExpectRequests({
      {{"artists", "milestones", "--id=206557"},
       "/api/artist/206557/milestones?platforms%5B%5D=spotify"},
      {{"artists", "milestones", "--id=206557", "--stars=4,5",
        "--platforms=amazon,apple_music,spotify", "--grouped=true"},
       "/api/artist/206557/milestones?grouped=true&platforms%5B%5D=amazon"
       "&platforms%5B%5D=apple_music&platforms%5B%5D=spotify&stars%5B%5D=4&stars%5B%5D=5"},
      {{"artists", "milestones", "--id=9", "--limit=10", "--offset=5", "--daysAgo=30",
        "--sortColumn=stars", "--sortOrderDesc=false", "--grouped=false", "--stars=4,,5",
        "--platforms="},
       "/api/artist/9/milestones?daysAgo=30&grouped=false&limit=10&offset=5&sortColumn=stars"
       "&sortOrderDesc=false&stars%5B%5D=4&stars%5B%5D=&stars%5B%5D=5"},
      {{"artists", "milestones", "--id=9", "--stars=,4"},
       "/api/artist/9/milestones?platforms%5B%5D=spotify"},
      {{"artists", "milestones", "--id=9", "--stars=4,"},
       "/api/artist/9/milestones?platforms%5B%5D=spotify&stars%5B%5D=4&stars%5B%5D="},
  });
}

TEST_F(ArtistsTest, PlaylistsRequests) {
  // playlists fills status with current and limit with 100 when they are not given. In the long
  // row each filter has its own letter, so a value sent under the wrong key would show. The keys
  // again come out alphabetically.
  ExpectRequests({
      {{"artists", "playlists", "--id=2619", "--platform=spotify"},
       "/api/artist/2619/spotify/current/playlists?limit=100"},
      {{"artists", "playlists", "--id=2619", "--platform=spotify", "--status=past"},
       "/api/artist/2619/spotify/past/playlists?limit=100"},
      {{"artists",
        "playlists",
        "--id=2619",
        "--platform=applemusic",
        "--status=past",
        "--since=2024-05-21",
        "--until=2024-06-21",
        "--limit=50",
        "--offset=150",
        "--sortColumn=followers",
        "--sortOrderDesc=true",
        "--indie=a",
        "--editorial=b",
        "--majorCurator=c",
        "--newMusicFriday=d",
        "--editorialBrand=e",
        "--personalized=f",
        "--deezerPartner=g",
        "--chart=h",
        "--thisIs=i",
        "--hundredPercent=j",
        "--radio=k",
        "--fullyPersonalized=l",
        "--brand=m",
        "--musicBrand=n",
        "--nonMusicBrand=o",
        "--popularIndie=p",
        "--audiobook=q",
        "--personalityArtist=r"},
       "/api/artist/2619/applemusic/past/playlists?audiobook=q&brand=m&chart=h&deezerPartner=g"
       "&editorial=b&editorialBrand=e&fullyPersonalized=l&hundredPercent=j&indie=a&limit=50"
       "&majorCurator=c&musicBrand=n&newMusicFriday=d&nonMusicBrand=o&offset=150"
       "&personalityArtist=r&personalized=f&popularIndie=p&radio=k&since=2024-05-21"
       "&sortColumn=followers&sortOrderDesc=true&thisIs=i&until=2024-06-21"},
  });
}

TEST_F(ArtistsTest, HelpAndExit) {
  ExpectHelp({"artists"}, {"artists"});
  // Each row is a command line without the group word. An empty value for one of its required
  // flags brings that command's help instead of a request. For social-audience an empty id brings
  // help, though an empty platform does not, and playlists gives help for an empty status too.
  const std::vector<std::vector<std::string>> help_rows = {
      {"metadata", "--id="},
      {"get-ids", "--platform=", "--id=1054"},
      {"get-ids", "--platform=sonaris", "--id="},
      {"tracks", "--id="},
      {"top-tracks", "--id="},
      {"riaa", "--id="},
      {"tv", "--id="},
      {"fan-metrics", "--id=439", "--platform="},
      {"fan-metrics", "--id=", "--platform=instagram"},
      {"monthly-listeners", "--id="},
      {"social-audience", "--id=", "--platform=youtube", "--audienceType=a", "--statsType=b"},
      {"instagram-audience", "--id="},
      {"instagram-audience-dates", "--id="},
      {"tiktok-audience", "--id="},
      {"youtube-audience", "--id="},
      {"youtube-views", "--id="},
      {"rank", "--id="},
      {"milestones", "--id="},
      {"related", "--id="},
      {"neighbors", "--id="},
      {"playlists", "--id=", "--platform=spotify"},
      {"playlists", "--id=2619", "--platform="},
      {"playlists", "--id=2619", "--platform=spotify", "--status="},
  };
  for (std::vector<std::string> args : help_rows) {
    // After the insert, args[0] and args[1] are the group and the command, which name the help
    // expected.
    args.insert(args.begin(), "artists");
    ExpectHelp(args, {args[0], args[1]});
  }
  // The group followed by "--" and any word ends with exit 0 and prints nothing.
  const RunResult nothing = Sn({"artists", "--", "anything"});
  EXPECT_TRUE(ExitedWith(nothing, 0));
  EXPECT_EQ(nothing.out, "");
}

TEST_F(ArtistsTest, RequiredFlags) {
  // Lists each command with the names it reports missing when none of its flags is typed. The
  // names follow the command's own order: get-ids lists platform before id, while fan-metrics
  // lists id before platform.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"albums", "\"id\""},
      {"career", "\"id\""},
      {"fan-metrics", "\"id\", \"platform\""},
      {"get-ids", "\"platform\", \"id\""},
      {"get-urls", "\"id\""},
      {"instagram-audience", "\"id\""},
      {"instagram-audience-dates", "\"id\""},
      {"metadata", "\"id\""},
      {"milestones", "\"id\""},
      {"monthly-listeners", "\"id\""},
      {"neighbors", "\"id\""},
      {"playlists", "\"id\", \"platform\""},
      {"rank", "\"id\""},
      {"related", "\"id\""},
      {"riaa", "\"id\""},
      {"social-audience", "\"id\", \"platform\", \"audienceType\", \"statsType\""},
      {"tiktok-audience", "\"id\""},
      {"top-tracks", "\"id\""},
      {"tracks", "\"id\""},
      {"tv", "\"id\""},
      {"youtube-audience", "\"id\""},
      {"youtube-views", "\"id\""},
  };
  for (const auto& [command, names] : rows) ExpectRequiredFlags({"artists", command}, names);
  // status has a default and is not required here.
  ExpectRequiredFlags({"artists", "playlists", "--id=2619"}, "\"platform\"");
}

TEST_F(ArtistsTest, HelpTexts) {
  // The group listing names every command with its short text.
  ExpectGroupListing(
      "artists",
      {
          {"albums", "Get the list of albums for a specific artist."},
          {"career", "Get the Sonaris career stage history for a specific artist."},
          {"fan-metrics", "Lookup fan metrics for a specific artist from various platforms."},
          {"get-ids",
           "Get linked artist ids for the various music platforms (e.g. Spotify, Apple Music, "
           "Amazon Music, ...) for this artist."},
          {"get-urls", "Get social media and streaming urls that are linked to a specific artist."},
          {"instagram-audience",
           "Get the Instagram Audience Analysis and Statistics for a specific artist."},
          {"instagram-audience-dates",
           "Get the dates where Instagram Audience Analysis and Statistics data exists for a "
           "specific artist."},
          {"list", "Lookup a list of artists based on various filter parameters."},
          {"metadata", "Get metadata for a specific artist."},
          {"milestones", "Get the milestones for this artist."},
          {"monthly-listeners",
           "Get Spotify's \"Where People Listen\" statistics for a specific artist, showing cities "
           "on each day"},
          {"neighbors", "Get the neighbors for this artist."},
          {"playlists", "Get current or past playlists for this artist."},
          {"rank", "Get the Sonaris artist rank for a specific artist."},
          {"related", "Get the related artists for a specific artist."},
          {"riaa", "Get RIAA award winning albums for a specific artist."},
          {"social-audience",
           "Get the Social Audience Analysis and Statistics for a specific artist."},
          {"tiktok-audience",
           "Get the TikTok Audience Analysis and Statistics for a specific artist."},
          {"top-tracks", "Get top tracks by platform for a specific artist."},
          {"tracks",
           "Get tracks by a specific artist. Includes tracks where this artist is the primary "
           "artist and/or a featured artist."},
          {"tv", "Get the tv sync placements for a specific artist."},
          {"youtube-audience",
           "Get the YouTube Audience Analysis and Statistics for a specific artist."},
          {"youtube-views",
           "Get the YouTube monthly views along with market insights for a specific artist."},
      });

  // Each command's help, before its usage, must end with the documentation link carrying the
  // anchor given here.
  const std::vector<std::pair<std::string, std::string>> anchors = {
      {"albums", "#api-Artist-GetArtistAlbums"},
      {"career", "#api-Artist-GetArtistCareer"},
      {"fan-metrics", "#api-Artist-GetArtistorStat"},
      {"get-ids", "#api-Artist-getArtistIDs"},
      {"get-urls", "#api-Artist-getArtistURLs"},
      {"instagram-audience", "#api-Artist-GetInstagramAudienceStats"},
      {"instagram-audience-dates", "#api-Artist-GetInstagramAudienceStatsDates"},
      {"list", "#api-Artist-getArtistListByFilters"},
      {"metadata", "#api-Artist-GetArtistMetadata"},
      {"milestones", "#api-Artist-GetArtistMilestones"},
      {"monthly-listeners", "#api-Artist-GetWherePeopleListenInsights"},
      {"neighbors", "#api-Artist-GetGenreClusterNeighboringArtists"},
      {"playlists", "#api-Artist-GetPlaylistsByArtists"},
      {"rank", "#api-Artist-GetArtistRank"},
      {"related", "#api-Artist-GetRelatedArtists"},
      {"riaa", "#api-Artist-GetArtistRIAA"},
      {"social-audience", "#api-Artist-GetSocialAudienceStat"},
      {"tiktok-audience", "#api-Artist-GetTikTokAudienceStats"},
      {"top-tracks", "#api-Artist-GetArtistTopTracksByPlatform"},
      {"tracks", "#api-Artist-GetArtistTracks"},
      {"tv", "#api-Artist-GetArtistTVmaze"},
      {"youtube-audience", "#api-Artist-GetYouTubeAudienceStats"},
      {"youtube-views", "#api-Artist-GetArtistYoutubeMarketCoverageViews"},
  };
  for (const auto& [command, anchor] : anchors) {
    const std::string help = Sn({"artists", command, "--help"}).out;
    // If the help had no "\n\nUsage:", find would give npos and substr would keep the whole text,
    // which must then still end with the link.
    EXPECT_TRUE(help.substr(0, help.find("\n\nUsage:")).ends_with("/apidoc/" + anchor)) << help;
  }

  // related's help opens with its long text, then a blank line, then the line starting "Full API
  // ".
  EXPECT_TRUE(Sn({"artists", "related", "--help"})
                  .out.starts_with("Get similar artists (fans also listen to). For example, if "
                                   "many of artist A's fans also frequently listen to artist B, "
                                   "and C, then B and C are related artists.\n\nFull API "));
  // albums' help holds an Examples section whose first example is "sn artists albums --id=3380".
  EXPECT_NE(
      Sn({"artists", "albums", "--help"}).out.find("Examples:\n  sn artists albums --id=3380\n"),
      std::string::npos);
}

}  // namespace
}  // namespace sntest
