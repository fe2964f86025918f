/*
 * Fetches one platform's statistics for an artist. runArtistsFanMetrics requires both --id and
 * --platform and copies eight optional filter flags into a query map. GetArtistFanMetrics then
 * sends a GET whose path carries both values. NewArtistsFanMetricsCommand declares every flag the
 * handler reads.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistFanMetrics(const std::string& id, const std::string& platform,
                         const QueryMap& query) {
  // The platform flag fills the :source placeholder, which matches the help text's note that the
  // API calls it "source"; for --id=439 --platform=instagram, both 439 and instagram end up in the
  // path.
  APIGetRequest(FillPath(EndpointPath("artists_fan_metrics"), {{":id", id}, {":source", platform}}),
                query);
}

// isDomainId only tells the service how to read the id; the path is the same either way.
void runArtistsFanMetrics(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  // Both values are path segments, so if either is empty the command goes to HelpAndExitIfAnyEmpty
  // before any query or request is built.
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"field", "since", "until", "latest", "interpolated", "isDomainId",
                               "code2", "city_id"});
  GetArtistFanMetrics(id, platform, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsFanMetricsCommand() {
  return NewLeafCommand({
      .use = "fan-metrics",
      .short_help = "Lookup fan metrics for a specific artist from various platforms.",
      .long_help = DocSentence("#api-Artist-GetArtistorStat"),
      .example = "  sn artists fan-metrics --id=439 --platform=instagram\n  sn artists fan-metrics --id=07YZf4WDAMNwqr4jfgOZ8y --platform=spotify --isDomainId=true",
      .run = runArtistsFanMetrics,
      .flags = {ArtistIdFlag(),
                {"platform", "", true,
                 "Filter by streaming platform (aka \"source\" in API). Allowed values: 'spotify', 'deezer', 'facebook', 'twitter', 'instagram', ..."},
                {"field", "", false,
                 "Filter by a specific statistic from the source. See API documentation for available values."},
                StandardSince(), StandardUntil(), StandardLatest(),
                {"interpolated", "", false,
                 "If true, returns interpolated data (aka approximated data) for missing data. Allowed values: 'true', 'false' (default: 'false')"},
                {"isDomainId", "", false,
                 "If true, the 'artist_id' will be treated as a platform/domain id (e.g. Spotify artist id). If false, the 'artist_id' will be treated as a Sonaris artist id. Allowed values: 'true', 'false' (default: 'false')"},
                {"code2", "", false, "Filter by artist's country code in ISO Alpha-2 format."},
                {"city_id", "", false, "Filter by a Sonaris city id."}},
  });
}

}  // namespace sn
