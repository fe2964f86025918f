/*
 * Defines the stats command, which fetches one track's statistics for a platform and mode.
 * runTracksStats reads id, platform and mode; all three go into the path and all three take part
 * in the help check. Six optional flags go into the query under their own names, and GetTrackStats
 * sends the request.
 */
#include "cmd/tracks/tracks.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetTrackStats(const std::string& id, const std::string& platform, const std::string& mode,
                   const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("tracks_stats"),
                         {{":id", id}, {":platform", platform}, {":mode", mode}}),
                query);
}

void runTracksStats(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string mode = GetFlagString(cmd, "mode");
  // Unlike the id-only checks of the other track commands, platform and mode are checked too,
  // since neither has a default to fall back on.
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform, mode});
  QueryMap query;
  // type is sent for any platform, though its usage text names values only for spotify and
  // sonaris. With isDomainId=true, the same ':id' slot carries a platform id, such as a Spotify
  // track id, rather than a Sonaris one.
  AddFlagsToQuery(cmd, query, {"since", "until", "latest", "interpolated", "type", "isDomainId"});
  GetTrackStats(id, platform, mode, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksStatsCommand() {
  return NewLeafCommand({
      .use = "stats [flags]",
      .short_help = "Get various platform statistics for a specific track.",
      .long_help = DocSentence("#api-Track-GetTrackPlatformStats"),
      .example = "  sn tracks stats --id=12495631 --platform=sonaris --mode=most-history",
      .run = runTracksStats,
      .flags = {TrackIdFlag(),
                Required({"platform", "", false,
                          "Platform/service of the data. Allowed values: 'sonaris', 'spotify', "
                          "'youtube', 'shazam', 'tiktok', 'genius', 'soundcloud'"}),
                Required({"mode", "", false,
                          "Defines the mode of the data when more than one option is available. "
                          "Allowed values: 'highest-playcounts', 'most-history'"}),
                {"type", "", false,
                 "Type of statistic to return (applies only when platform=spotify or "
                 "platform=sonaris). Allowed values when platform=spotify: 'popularity', "
                 "'streams'. Allowed values when platform=sonaris: 'score', 'rank'."},
                StandardSince(), StandardUntil(), StandardLatest(),
                {"interpolated", "", false,
                 "If true, returns interpolated data (aka approximated data) for missing data. "
                 "Allowed values: 'true', 'false' (default: 'false')"},
                {"isDomainId", "", false,
                 "If true, the 'id' will be treated as a platform/domain id (e.g. Spotify track "
                 "id). If false, the 'id' will be treated as a Sonaris track id. Allowed values: "
                 "'true', 'false' (default: 'false')"}},
  });
}

}  // namespace sn
