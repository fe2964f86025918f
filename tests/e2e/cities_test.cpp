#include "command_table.h"

namespace sntest {
namespace {

using CitiesTest = CommandTableTest;

TEST_F(CitiesTest, Requests) {
  ExpectRequests({
      {{"cities", "list", "--country_code=DE"}, "/api/cities?country_code=DE"},
      // list never shows help: an empty country sends a bare request.
      {{"cities", "list", "--country_code="}, "/api/cities"},
      // The platform fills the path and is also sent as a parameter.
      {{"cities", "top-artists", "--id=7060", "--platform=spotify"},
       "/api/city/7060/spotify/top-artists?platform=spotify"},
      {{"cities", "top-tracks", "--id=7060", "--platform=youtube"},
       "/api/city/7060/youtube/top-tracks?platform=youtube"},
      {{"cities", "top-tracks", "--id=a/b", "--platform=", "x"}, "/api/city/a%2Fb//top-tracks"},
  });
}

TEST_F(CitiesTest, HelpAndRefusals) {
  ExpectHelp({"cities"}, {"cities"});
  ExpectHelp({"cities", "top-artists", "--id=", "--platform=spotify"}, {"cities", "top-artists"});
  ExpectHelp({"cities", "top-artists", "--id=7060", "--platform="}, {"cities", "top-artists"});
  ExpectHelp({"cities", "top-tracks", "--id=", "--platform=youtube"}, {"cities", "top-tracks"});
  ExpectHelp({"cities", "top-tracks", "--id=7060", "--platform="}, {"cities", "top-tracks"});

  ExpectRequiredFlags({"cities", "list"}, "\"country_code\"");
  ExpectRequiredFlags({"cities", "top-artists"}, "\"id\", \"platform\"");
  ExpectRequiredFlags({"cities", "top-tracks", "--id=7060"}, "\"platform\"");

  const RunResult nothing = Sn({"cities", "--", "anything"});
  EXPECT_TRUE(ExitedWith(nothing, 0));
  EXPECT_EQ(nothing.out, "");
}

TEST_F(CitiesTest, HelpTexts) {
  ExpectGroupListing("cities", {
                                   {"list",
                                    "Get a list of cities covered, for a specific country code. "
                                    "Response payloads may be large depending on the country."},
                                   {"top-artists", "Get top 100 artists for a specific city."},
                                   {"top-tracks", "Get top 100 tracks for this city."},
                               });
  const std::vector<std::pair<std::string, std::string>> anchors = {
      {"list", "#api-Search-SearchCity"},
      {"top-artists", "#api-City-GetTopArtists"},
      {"top-tracks", "#api-City-GetTopTracks"},
  };
  for (const auto& [command, anchor] : anchors) {
    const std::string help = Sn({"cities", command, "--help"}).out;
    EXPECT_TRUE(
        help.starts_with("Full API endpoint documentation at "
                         "https://api.sonaris.io/apidoc/" +
                         anchor + "\n\nUsage:"))
        << help;
  }
}

}  // namespace
}  // namespace sntest
