/*
 * Checks the curators command group end to end, through the table helpers of CommandTableTest.
 * Each accepted command line must turn into one exact request path and query. Empty or missing
 * required values must lead to help or a required-flag error instead of a request. The group
 * listing and each subcommand's help must open with the expected text.
 */
#include "command_table.h"

namespace sntest {
namespace {

using CuratorsTest = CommandTableTest;

TEST_F(CuratorsTest, Requests) {
  // Query parameters come out in alphabetical order whatever the flag order. Values pass through
  // as given, numeric or not. An extra positional argument such as "x" lets an empty --id reach a
  // request, which the help cases in HelpAndRefusals show it otherwise does not.
  ExpectRequests({
      {{"curators", "fan-metrics", "--id=324010", "--platform=spotify", "--source=spotify"},
       "/api/curator/spotify/324010/stat/spotify"},
      {{"curators", "fan-metrics", "--id=324010", "--platform=applemusic", "--source=instagram",
        "--field=followers", "--since=2024-01-01", "--until=2024-02-01", "--latest=true",
        "--interpolated=false"},
       "/api/curator/applemusic/324010/stat/instagram?field=followers&interpolated=false"
       "&latest=true&since=2024-01-01&until=2024-02-01"},
      {{"curators", "urls", "--id=115196", "--platform=spotify"},
       "/api/curator/spotify/115196/urls"},
      {{"curators", "list", "--platform=spotify"}, "/api/curator/spotify/lists"},
      {{"curators", "list", "--platform=youtube", "--editorial=false", "--popularIndie=false"},
       "/api/curator/youtube/lists?editorial=false&popularIndie=false"},
      {{"curators", "list", "--platform=spotify", "--limit=1", "--offset=2", "--sortColumn=3",
        "--sortOrderDesc=4", "--indie=5", "--editorial=6", "--majorLabel=7", "--popularIndie=8",
        "--audiobook=9", "--withSocialUrls=10", "--code2=11"},
       "/api/curator/spotify/lists?audiobook=9&code2=11&editorial=6&indie=5&limit=1"
       "&majorLabel=7&offset=2&popularIndie=8&sortColumn=3&sortOrderDesc=4&withSocialUrls=10"},
      // list never shows help: an empty platform empties its path segment.
      {{"curators", "list", "--platform="}, "/api/curator//lists"},
      {{"curators", "metadata", "--id=115196", "--platform=spotify"},
       "/api/curator/spotify/115196"},
      {{"curators", "metadata", "--id=", "--platform=deezer", "x"}, "/api/curator/deezer/"},
      {{"curators", "playlists", "--id=133000", "--platform=spotify"},
       "/api/curator/spotify/133000/playlists"},
      {{"curators", "playlists", "--id=133000", "--platform=deezer", "--limit=10", "--offset=20",
        "--sortColumn=followers", "--sortOrderDesc=true"},
       "/api/curator/deezer/133000/playlists?limit=10&offset=20&sortColumn=followers"
       "&sortOrderDesc=true"},
  });
}

TEST_F(CuratorsTest, HelpAndRefusals) {
  ExpectHelp({"curators"}, {"curators"});
  // Each line leaves exactly one required value empty.
  const std::vector<std::vector<std::string>> helps = {
      {"curators", "fan-metrics", "--id=", "--platform=spotify", "--source=spotify"},
      {"curators", "fan-metrics", "--id=1", "--platform=", "--source=spotify"},
      {"curators", "fan-metrics", "--id=1", "--platform=spotify", "--source="},
      {"curators", "urls", "--id=", "--platform=spotify"},
      {"curators", "urls", "--id=1", "--platform="},
      {"curators", "metadata", "--id=", "--platform=spotify"},
      {"curators", "metadata", "--id=1", "--platform="},
      {"curators", "playlists", "--id=", "--platform=spotify"},
      {"curators", "playlists", "--id=1", "--platform="},
  };
  for (const std::vector<std::string>& args : helps) {
    // The help shown is that of the group and subcommand, the first two arguments.
    ExpectHelp(args, {args[0], args[1]});
  }

  // Only the missing flags are named, quoted, comma-separated and in alphabetical order; urls with
  // --id=1 names just "platform".
  ExpectRequiredFlags({"curators", "fan-metrics"}, "\"id\", \"platform\", \"source\"");
  ExpectRequiredFlags({"curators", "urls", "--id=1"}, "\"platform\"");
  ExpectRequiredFlags({"curators", "list"}, "\"platform\"");
  ExpectRequiredFlags({"curators", "metadata", "--platform=spotify"}, "\"id\"");
  ExpectRequiredFlags({"curators", "playlists"}, "\"id\", \"platform\"");

  // Nothing after "--" is taken as a subcommand; the group exits 0 and prints nothing on stdout.
  const RunResult nothing = Sn({"curators", "--", "anything"});
  EXPECT_TRUE(ExitedWith(nothing, 0));
  EXPECT_EQ(nothing.out, "");
}

TEST_F(CuratorsTest, HelpTexts) {
  // Subcommands are listed in alphabetical order, each with its Short text.
  ExpectGroupListing("curators",
                     {
                         {"fan-metrics", "Lookup a list of curators based on various params."},
                         {"list", "Lookup a list of curators based on various params."},
                         {"metadata", "Lookup a curator"},
                         {"playlists", "Lookup playlists created by a curator."},
                         {"urls", "Lookup linked social and streaming URLs for this curator."},
                     });
  // The common prefix of each Long text, to which a per-command anchor is added.
  const std::string doc = "Full API endpoint documentation at https://api.sonaris.io/apidoc/";
  // Without a Long text the Short text heads the help.
  const std::vector<std::pair<std::string, std::string>> heads = {
      {"fan-metrics", doc + "#api-Curator-GetCuratorStat"},
      {"urls", "Lookup linked social and streaming URLs for this curator."},
      {"list", doc + "#api-Curator-GetPlaylistCuratorList"},
      {"metadata", "Lookup a curator"},
      {"playlists", doc + "#api-Curator-GetCuratorPlaylists"},
  };
  // Each help must begin with its head, a blank line and "Usage:".
  for (const auto& [command, head] : heads) {
    const std::string help = Sn({"curators", command, "--help"}).out;
    EXPECT_TRUE(help.starts_with(head + "\n\nUsage:")) << help;
  }
}

}  // namespace
}  // namespace sntest
