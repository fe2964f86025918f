/*
 * Defines the artists youtube-audience leaf command. runArtistsYoutubeAudience requires --id and
 * passes the optional date and geoOnly flags as query parameters. GetYouTubeAudience sends a GET
 * to the artists_youtube_audience path with the id filled in.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetYouTubeAudience(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_youtube_audience"), {{":id", id}}), query);
}

void runArtistsYoutubeAudience(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // These names must match the flags that AudienceDateFlag and AudienceGeoOnlyFlag add below, or
  // their values are never copied.
  AddFlagsToQuery(cmd, query, {"date", "geoOnly"});
  GetYouTubeAudience(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsYoutubeAudienceCommand() {
  return NewLeafCommand({
      .use = "youtube-audience [flags]",
      .short_help = "Get the YouTube Audience Analysis and Statistics for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetYouTubeAudienceStats"),
      .example = "  sn artists youtube-audience --id=2762",
      .run = runArtistsYoutubeAudience,
      .flags = {ArtistIdFlag(), AudienceDateFlag(), AudienceGeoOnlyFlag()},
  });
}

}  // namespace sn
