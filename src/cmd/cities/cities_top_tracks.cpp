/*
 * Builds the cities "top-tracks" leaf: it needs a city id and a platform, shows help if either is
 * empty, then sends a GET with both in the path and the platform again in the query.
 */
#include "cmd/cities/cities.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Example: --id=7060 --platform=youtube fills :id with 7060 and :source with youtube.
void GetCityTopTracks(const std::string& id, const std::string& platform, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("cities_top_tracks"), {{":id", id}, {":source", platform}}),
                query);
}

void runCitiesTopTracks(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  // This check comes before FillPath, so the placeholders are never filled with empty values.
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform});
  QueryMap query;
  JsonAddIfNotEmpty(query, "platform", platform);
  GetCityTopTracks(id, platform, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewCitiesTopTracksCommand() {
  return NewLeafCommand({
      .use = "top-tracks [flags]",
      .short_help = "Get top 100 tracks for this city.",
      .long_help = DocSentence("#api-City-GetTopTracks"),
      .example = "  sn cities top-tracks --id=7060 --platform=youtube",
      .run = runCitiesTopTracks,
      .flags = {{"id", "", true, "Sonaris city id"},
                {"platform", "", true,
                 "Filter by streaming platform (aka \"source\" in API). Allowed values: 'youtube', "
                 "'radio', 'shazam'"}},
  });
}

}  // namespace sn
