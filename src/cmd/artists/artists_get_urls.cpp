#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistUrls(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("artists_get_urls"), {{":id", id}}));
}

// No help-and-exit here: an empty --id is sent as an empty path segment.
void runArtistsGetUrls(cli::Command& cmd, const cli::Args&) {
  GetArtistUrls(GetFlagString(cmd, "id"));
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsGetUrlsCommand() {
  return NewLeafCommand({
      .use = "get-urls [flags]",
      .short_help = "Get social media and streaming urls that are linked to a specific artist.",
      .long_help = DocSentence("#api-Artist-getArtistURLs"),
      .example = "  sn artists get-urls --id=72449",
      .run = runArtistsGetUrls,
      .flags = {ArtistIdFlag()},
  });
}

}  // namespace sn
