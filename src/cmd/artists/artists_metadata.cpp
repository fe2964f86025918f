/*
 * Implements the metadata subcommand. runArtistsMetadata requires --id, then GetArtist sends a GET
 * to the artists_metadata endpoint with the id filled into :id. No query parameters are sent,
 * since the command declares only the id flag.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtist(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("artists_metadata"), {{":id", id}}));
}

void runArtistsMetadata(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetArtist(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsMetadataCommand() {
  return NewLeafCommand({
      .use = "metadata [flags]",
      .short_help = "Get metadata for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetArtistMetadata"),
      .example = "  sn artists metadata --id=1054",
      .run = runArtistsMetadata,
      .flags = {ArtistIdFlag()},
  });
}

}  // namespace sn
