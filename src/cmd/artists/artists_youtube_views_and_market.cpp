/*
 * Defines the artists youtube-views leaf command. runArtistsYoutubeViews requires --id, and
 * GetYouTubeViewsAndMarket sends a GET to the artists_youtube_views_and_market path with that id
 * and no query parameters.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetYouTubeViewsAndMarket(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("artists_youtube_views_and_market"), {{":id", id}}));
}

void runArtistsYoutubeViews(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetYouTubeViewsAndMarket(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsYoutubeViewsAndMarketCommand() {
  return NewLeafCommand({
      .use = "youtube-views [flags]",
      .short_help = "Get the YouTube monthly views along with market insights for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetArtistYoutubeMarketCoverageViews"),
      .example = "  sn artists youtube-views --id=1820",
      .run = runArtistsYoutubeViews,
      .flags = {ArtistIdFlag()},
  });
}

}  // namespace sn
