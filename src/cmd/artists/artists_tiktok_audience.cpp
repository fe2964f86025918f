/*
 * Defines the artists tiktok-audience leaf command. runArtistsTiktokAudience requires --id and
 * passes the optional date flag as the query. GetTikTokAudience sends a GET to the
 * artists_tiktok_audience path with the id filled in.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetTikTokAudience(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_tiktok_audience"), {{":id", id}}), query);
}

void runArtistsTiktokAudience(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // This name must match the flag that AudienceDateFlag adds below, or the date is never copied.
  AddFlagsToQuery(cmd, query, {"date"});
  GetTikTokAudience(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsTiktokAudienceCommand() {
  return NewLeafCommand({
      .use = "tiktok-audience [flags]",
      .short_help = "Get the TikTok Audience Analysis and Statistics for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetTikTokAudienceStats"),
      .example = "  sn artists tiktok-audience --id=2762",
      .run = runArtistsTiktokAudience,
      .flags = {ArtistIdFlag(), AudienceDateFlag()},
  });
}

}  // namespace sn
