// The sandbox's checks of request parameters, over small records made here, so that each
// rule of the records (allowed values, the wording of ids and dates) is seen at work.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cmd/leaf.h"
#include "parameters.h"
#include "routes.h"

namespace sandbox {
namespace {

// Returns the flag with its allowed values set. The flag is taken by value, so a builder's result
// can be changed in place.
sn::LeafFlag Allow(sn::LeafFlag flag, std::vector<std::string> values) {
  flag.allowed = std::move(values);
  return flag;
}

// These records are made only for this test, each naming an endpoint and its flags. Two endpoints
// appear twice to show how commands sharing an endpoint combine: allowed values are joined, and
// one unrestricted flag lifts the restriction.
std::vector<sn::LeafRecord> Records() {
  return {
      {.endpoint = sn::endpoints::kAlbumsCharts,
       .flags = {Allow(sn::Path("platform", ":type", "The chart platform"),
                       {"applemusic", "itunes"}),
                 sn::Path("id", ":id", "Sonaris album id"),
                 sn::Query("since", "Start date in ISO date format YYYY-MM-DD"),
                 sn::Query("snapshot", "The date of the snapshot").As("date"),
                 sn::List("genres", "genres[]",
                          "Filter by a comma-separated list of Sonaris genre IDs"),
                 sn::Query("tags", "Filter by a comma-separated list of Sonaris tag ids")}},
      // A second command of the endpoint allows one more platform.
      {.endpoint = sn::endpoints::kAlbumsCharts,
       .flags = {Allow(sn::Path("platform", ":type", "The chart platform"), {"amazon"})}},
      {.endpoint = sn::endpoints::kPlaylistsMetadata,
       .flags = {sn::Path("id", ":id", "Sonaris playlist id or the platform playlist id")}},
      {.endpoint = sn::endpoints::kArtistsMetadata,
       .flags = {sn::Path("id", ":id", "Sonaris artist id"),
                 sn::Query("isDomainId", "If true, the id is a platform's")}},
      {.endpoint = sn::endpoints::kCitiesTopArtists,
       .flags = {sn::Path("id", ":id", "Sonaris city id"),
                 Allow(sn::Path("platform", ":source", "Streaming platform").AlsoQuery("platform"),
                       {"spotify", "youtube"})}},
      // One command limits the platform, another takes any: the endpoint takes any.
      {.endpoint = sn::endpoints::kTracksPlaylistSnapshot,
       .flags = {Allow(sn::Path("platform", ":platform", "Platform"), {"spotify"})}},
      {.endpoint = sn::endpoints::kTracksPlaylistSnapshot,
       .flags = {sn::Path("platform", ":platform", "Platform")}},
  };
}

// The router turns a path and query into a request. The table then returns a Refusal naming the
// parameter that breaks its record's rule, or nothing when all pass.
TEST(SandboxParameters, RefusesWhatTheRecordsDoNotAllowAndNamesTheParameter) {
  // Built once from all the records and reused for every case.
  const ParameterTable table(Records());
  const Router router;
  struct Case {
    std::string path;
    std::string query;
    std::string parameter;  // empty: accepted
    std::string message = {};
  };
  // A path value is named by its template placeholder, so the platform flag is refused as "type".
  // Allowed values are compared case-sensitively and joined across records, and ids must be whole
  // numbers, so -5 and "" fail. Dates are checked against the calendar (2024-02-29 passes,
  // 2024-02-30 does not), and list or comma-separated values are checked element by element, with
  // an empty element failing. isDomainId=true lifts the whole-number rule on an artist id, and the
  // city's platform is checked both in the path as source and in the query.
  const std::vector<Case> cases = {
      {"/api/album/1054/itunes/charts", "", ""},
      {"/api/album/1054/amazon/charts", "since=2024-06-01&date=2024-02-29", ""},
      {"/api/album/1054/spotify/charts", "", "type",
       "type must be one of 'applemusic', 'itunes', 'amazon', not 'spotify'"},
      {"/api/album/1054/Itunes/charts", "", "type"},
      {"/api/album/abc/itunes/charts", "", "id", "id must be a whole number, not 'abc'"},
      {"/api/album/-5/itunes/charts", "", "id"},
      {"/api/album//itunes/charts", "", "id", "id must be a whole number, not ''"},
      // Path values come first, in the order of the template.
      {"/api/album/abc/spotify/charts", "since=x", "id"},
      {"/api/album/1054/itunes/charts", "since=2024-6-1", "since",
       "since must be a date written YYYY-MM-DD, not '2024-6-1'"},
      {"/api/album/1054/itunes/charts", "since=2024-02-30", "since"},
      {"/api/album/1054/itunes/charts", "date=yesterday", "date"},
      {"/api/album/1054/itunes/charts", "genres%5B%5D=1&genres%5B%5D=462882", ""},
      {"/api/album/1054/itunes/charts", "genres%5B%5D=1&genres%5B%5D=pop", "genres[]"},
      {"/api/album/1054/itunes/charts", "tags=1,22,333", ""},
      {"/api/album/1054/itunes/charts", "tags=1,,3", "tags",
       "tags must be whole numbers separated by commas, not '1,,3'"},
      // Parameters that no record declares are left alone.
      {"/api/album/1054/itunes/charts", "q=anything&type=whatever", ""},
      {"/api/playlist/spotify/37i9dQZF1DXcBWIGoYBM5M", "", ""},
      {"/api/artist/abc", "", "id"},
      {"/api/artist/abc", "isDomainId=true", ""},
      {"/api/artist/abc", "isDomainId=false", "id"},
      {"/api/city/7060/youtube/top-artists", "platform=youtube", ""},
      {"/api/city/7060/deezer/top-artists", "platform=youtube", "source"},
      {"/api/city/7060/youtube/top-artists", "platform=deezer", "platform"},
      {"/api/track/1054/deezer/playlists/snapshot", "", ""},
      // An endpoint no record names takes anything.
      {"/api/genres/abc", "since=never", ""},
  };
  for (const Case& c : cases) {
    // Every path here must match a route, so a failure points at the route table and not at the
    // parameter checks.
    std::optional<ApiRequest> request = router.Match(c.path, c.query);
    ASSERT_TRUE(request) << c.path;
    // Check looks only at parameters some record declares, so q and type in the query pass
    // untouched.
    std::optional<Refusal> refusal = table.Check(*request);
    // An empty expected parameter means the request must be accepted.
    EXPECT_EQ(refusal ? refusal->parameter : "", c.parameter) << c.path << "?" << c.query;
    // The message is compared only where a case spells one out.
    if (refusal && !c.message.empty()) {
      EXPECT_EQ(refusal->message, c.message) << c.path;
    }
  }
}

}  // namespace
}  // namespace sandbox
