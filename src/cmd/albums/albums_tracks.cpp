/*
 * Builds the albums tracks command: a GET to the albums_tracks path with :id filled and an empty
 * query.
 */
#include "cmd/albums/albums.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetAlbumTracks(const std::string& id) {
  // An empty QueryMap is passed explicitly, so the request carries no query parameters.
  APIGetRequest(FillPath(EndpointPath("albums_tracks"), {{":id", id}}), QueryMap{});
}

void runAlbumsTracks(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  // An empty id shows help instead of sending a request.
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetAlbumTracks(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewAlbumsTracksCommand() {
  return NewLeafCommand({
      .use = "tracks [flags]",
      .short_help = "Get the tracks for a specific album.",
      .long_help = DocSentence("#api-Album-GetAlbumTracks"),
      .example = "  sn albums tracks --id=35317628",
      .run = runAlbumsTracks,
      .flags = {AlbumIdFlag()},
  });
}

}  // namespace sn
