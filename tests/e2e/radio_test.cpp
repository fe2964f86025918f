/*
 * Checks sn's radio commands through the shared command-table fixture. It covers the request path
 * each argument list sends, the cases that print help instead of sending, the missing required
 * flags named in errors, and the help texts with their documentation anchors. Query parameters are
 * expected in the order written, which is alphabetical by name in the second case.
 */
#include "command_table.h"

namespace sntest {
namespace {

using RadioTest = CommandTableTest;

// An id with '?' is sent percent-encoded as %3F, an empty --since leaves the query out, and the
// stray word x adds nothing to the path.
TEST_F(RadioTest, Requests) {
  ExpectRequests({
      {{"radio", "airplays", "--type=artist", "--id=3079", "--entity=country",
        "--since=2024-06-17"},
       "/api/radio/artist/3079/airplay-totals/country?since=2024-06-17"},
      {{"radio", "airplays", "--type=track", "--id=50621806", "--entity=station",
        "--since=2024-06-17", "--station=12", "--limit=100", "--dateFormat=UNIX"},
       "/api/radio/track/50621806/airplay-totals/station?dateFormat=UNIX&limit=100&since=2024-06-17"
       "&station=12"},
      {{"radio", "markets", "--type=track", "--id=50621806", "--since=2024-06-09"},
       "/api/radio/track/50621806/broadcast-markets?since=2024-06-09"},
      {{"radio", "markets", "--type=album", "--id=a?b", "--since=", "x"},
       "/api/radio/album/a%3Fb/broadcast-markets"},
      {{"radio", "list", "--code2=DE"}, "/api/radio/station-list?code2=DE"},
      // list never shows help: an empty country sends a bare request.
      {{"radio", "list", "--code2="}, "/api/radio/station-list"},
  });
}

TEST_F(RadioTest, HelpAndRefusals) {
  ExpectHelp({"radio"}, {"radio"});
  // Each list leaves exactly one required flag empty while the rest are valid, so that one value
  // alone makes the subcommand print its own help.
  const std::vector<std::vector<std::string>> helps = {
      {"radio", "airplays", "--type=", "--id=1", "--entity=city", "--since=2024-01-01"},
      {"radio", "airplays", "--type=artist", "--id=", "--entity=city", "--since=2024-01-01"},
      {"radio", "airplays", "--type=artist", "--id=1", "--entity=", "--since=2024-01-01"},
      {"radio", "airplays", "--type=artist", "--id=1", "--entity=city", "--since="},
      {"radio", "markets", "--type=", "--id=1", "--since=2024-01-01"},
      {"radio", "markets", "--type=artist", "--id=", "--since=2024-01-01"},
      {"radio", "markets", "--type=artist", "--id=1", "--since="},
  };
  for (const std::vector<std::string>& args : helps) {
    ExpectHelp(args, {args[0], args[1]});
  }

  // Missing flags are named quoted and comma-separated; with --id given, markets reports only type
  // and since.
  ExpectRequiredFlags({"radio", "airplays"}, "\"type\", \"id\", \"entity\", \"since\"");
  ExpectRequiredFlags({"radio", "markets", "--id=1"}, "\"type\", \"since\"");
  ExpectRequiredFlags({"radio", "list"}, "\"code2\"");

  // Words after -- on the group exit 0 and print nothing on stdout.
  const RunResult nothing = Sn({"radio", "--", "anything"});
  EXPECT_TRUE(ExitedWith(nothing, 0));
  EXPECT_EQ(nothing.out, "");
}

TEST_F(RadioTest, HelpTexts) {
  ExpectGroupListing(
      "radio", {
                   {"airplays",
                    "Lookup the total radio airplays for a specific asset (artist, album, or "
                    "track) by an entity (country, city, station, track)."},
                   {"list", "Lookup the list of covered radio stations by country."},
                   {"markets",
                    "Lookup the total number of times an asset (artist, album, or track) was "
                    "played over the radio (aka total airplays) across all broadcast markets."},
               });
  const std::vector<std::pair<std::string, std::string>> anchors = {
      {"airplays", "#api-Radio-GetRadioAirplayTotalsEntity"},
      {"markets", "#api-Radio-GetRadioBroadcastMarketData"},
      {"list", "#api-Radio-GetRadioStationListForCountry"},
  };
  // Each subcommand's help must open with the documentation link ending in its own anchor, then a
  // blank line and Usage.
  for (const auto& [command, anchor] : anchors) {
    const std::string help = Sn({"radio", command, "--help"}).out;
    EXPECT_TRUE(
        help.starts_with("Full API endpoint documentation at "
                         "https://api.sonaris.io/apidoc/" +
                         anchor + "\n\nUsage:"))
        << help;
  }
}

}  // namespace
}  // namespace sntest
