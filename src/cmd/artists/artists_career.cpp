/*
 * Implements the career subcommand. runArtistsCareer reads --id and copies the since, until, limit
 * and offset flags into a query map. GetArtistCareerHistory then issues a GET to the
 * artists_career endpoint with the id in its :id placeholder. NewArtistsCareerCommand declares
 * those same flags through the shared Standard helpers and binds the handler as the run callback.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistCareerHistory(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_career"), {{":id", id}}), query);
}

// No help-and-exit here: an empty --id is sent as an empty path segment.
void runArtistsCareer(cli::Command& cmd, const cli::Args&) {
  const std::string id = GetFlagString(cmd, "id");
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"since", "until", "limit", "offset"});
  GetArtistCareerHistory(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsCareerCommand() {
  return NewLeafCommand({
      .use = "career [flags]",
      .short_help = "Get the Sonaris career stage history for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetArtistCareer"),
      .example = "  sn artists career --id=3380",
      .run = runArtistsCareer,
      .flags = {ArtistIdFlag(), StandardSince(), StandardUntil(), StandardLimit(),
                StandardOffset()},
  });
}

}  // namespace sn
