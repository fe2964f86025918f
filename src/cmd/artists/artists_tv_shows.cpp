/*
 * Defines the artists tv leaf command. runArtistsTvShows requires --id, and GetArtistTvShows sends
 * a GET to the artists_tv_shows path with the id filled in and no query parameters.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistTvShows(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("artists_tv_shows"), {{":id", id}}));
}

void runArtistsTvShows(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetArtistTvShows(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsTvShowsCommand() {
  return NewLeafCommand({
      .use = "tv [flags]",
      .short_help = "Get the tv sync placements for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetArtistTVmaze"),
      .example = "  sn artists tv --id=3648",
      .run = runArtistsTvShows,
      .flags = {ArtistIdFlag()},
  });
}

}  // namespace sn
