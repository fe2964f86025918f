/*
 * Defines the artists riaa leaf command, which takes only --id and sends a GET to the artists_riaa
 * path with that id filled in and no query parameters.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// This endpoint takes no query map, so the filled path is the whole request.
void GetArtistRIAA(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("artists_riaa"), {{":id", id}}));
}

void runArtistsRiaa(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetArtistRIAA(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsRiaaCommand() {
  return NewLeafCommand({
      .use = "riaa [flags]",
      .short_help = "Get RIAA award winning albums for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetArtistRIAA"),
      .example = "  sn artists riaa --id=1054",
      .run = runArtistsRiaa,
      .flags = {ArtistIdFlag()},
  });
}

}  // namespace sn
