/*
 * Implements the instagram-audience subcommand. runArtistsInstagramAudience requires --id and
 * copies the date and geoOnly flags into a query map. GetInstagramAudience then sends a GET to the
 * artists_instagram_audience endpoint with the id in its :id placeholder. Both optional flags come
 * from the shared AudienceDateFlag and AudienceGeoOnlyFlag helpers.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetInstagramAudience(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_instagram_audience"), {{":id", id}}), query);
}

void runArtistsInstagramAudience(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"date", "geoOnly"});
  GetInstagramAudience(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsInstagramAudienceCommand() {
  return NewLeafCommand({
      .use = "instagram-audience [flags]",
      .short_help = "Get the Instagram Audience Analysis and Statistics for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetInstagramAudienceStats"),
      .example = "  sn artists instagram-audience --id=2762",
      .run = runArtistsInstagramAudience,
      .flags = {ArtistIdFlag(), AudienceDateFlag(), AudienceGeoOnlyFlag()},
  });
}

}  // namespace sn
