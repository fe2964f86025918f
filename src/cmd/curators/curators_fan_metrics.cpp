/*
 * Builds the curators "fan-metrics" leaf as a command with a run function. It reads the id,
 * platform and source, shows help if any is empty, copies five optional flags into a query, and
 * sends a GET whose path has all three values filled in. The factory pairs the run function with
 * the flag table, where the three path values are marked required.
 */
#include "cmd/curators/curators.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetCuratorFanMetrics(const std::string& id, const std::string& platform,
                          const std::string& source, const QueryMap& query) {
  // Each pair names its own placeholder, so the list order does not matter. Example: --id=324010
  // --platform=spotify --source=spotify fills :id with 324010 and both :platform and :source with
  // spotify.
  APIGetRequest(FillPath(EndpointPath("curators_fan_metrics"),
                         {{":platform", platform}, {":id", id}, {":source", source}}),
                query);
}

void runCuratorsFanMetrics(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string source = GetFlagString(cmd, "source");
  // This check comes before the query and path are built, so no placeholder is ever filled with an
  // empty value.
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform, source});
  QueryMap query;
  // Only field, since, until, latest and interpolated reach the query; the three path values stay
  // out of it.
  AddFlagsToQuery(cmd, query, {"field", "since", "until", "latest", "interpolated"});
  GetCuratorFanMetrics(id, platform, source, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewCuratorsFanMetricsCommand() {
  return NewLeafCommand({
      .use = "fan-metrics [flags]",
      .short_help = "Lookup a list of curators based on various params.",
      .long_help = DocSentence("#api-Curator-GetCuratorStat"),
      .example = "  sn curators fan-metrics --id=324010 --platform=spotify --source=spotify\n"
                 "  sn curators fan-metrics --id=324010 --platform=applemusic --source=spotify",
      .run = runCuratorsFanMetrics,
      .flags = {{"id", "", true, "Sonaris curator id"},
                {"platform", "", true,
                 "Streaming platform. Note 'applemusic' and 'itunes' return the same data. "
                 "Allowed values: 'spotify', 'applemusic', 'itunes', 'deezer'"},
                {"source", "", true,
                 "Filter by data source for fans. Allowed values: 'spotify', 'facebook', "
                 "'twitter', 'youtube_channel', 'instagram', 'tiktok"},
                {"field", "", false,
                 "Filter by a specific statistic from the source. See API documentation for "
                 "available values."},
                StandardSince(),
                StandardUntil(),
                StandardLatest(),
                {"interpolated", "", false,
                 "If true, returns interpolated data (aka approximated data) for missing data. "
                 "Allowed values: 'true', 'false' (default: 'false')"}},
  });
}

}  // namespace sn
