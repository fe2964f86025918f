/*
 * Builds the cities "top-artists" leaf: its run function reads the city id and platform, shows
 * help if either is empty, then sends a GET whose path holds both and whose query repeats the
 * platform.
 */
#include "cmd/cities/cities.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetCityTopArtists(const std::string& id, const std::string& platform,
                       const QueryMap& query) {
  // Example: --id=7060 --platform=spotify fills :id with 7060 and :source with spotify; the query
  // also carries platform=spotify.
  APIGetRequest(
      FillPath(EndpointPath("cities_top_artists"), {{":id", id}, {":source", platform}}), query);
}

void runCitiesTopArtists(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  // This check runs before the path is built, so neither placeholder is filled with an empty
  // string.
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform});
  QueryMap query;
  JsonAddIfNotEmpty(query, "platform", platform);
  GetCityTopArtists(id, platform, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewCitiesTopArtistsCommand() {
  return NewLeafCommand({
      .use = "top-artists [flags]",
      .short_help = "Get top 100 artists for a specific city.",
      .long_help = DocSentence("#api-City-GetTopArtists"),
      .example = "  sn cities top-artists --id=7060 --platform=spotify",
      .run = runCitiesTopArtists,
      .flags = {{"id", "", true, "Sonaris city id"},
                {"platform", "", true,
                 "Filter by streaming platform (aka \"source\" in API). Allowed values: 'spotify', "
                 "'youtube', 'shazam', 'radio', 'instagram'"}},
  });
}

}  // namespace sn
