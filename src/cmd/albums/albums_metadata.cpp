/*
 * Builds the albums metadata command: a GET to the albums_metadata path with only :id filled.
 */
#include "cmd/albums/albums.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetAlbum(const std::string& id) {
  // This request has no query map at all; only the path is filled.
  APIGetRequest(FillPath(EndpointPath("albums_metadata"), {{":id", id}}));
}

void runAlbumsMetadata(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  // An empty id shows help instead of sending a request.
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetAlbum(id);
}

}  // namespace

// Without a Long text, help opens with the Short one.
std::unique_ptr<cli::Command> NewAlbumsMetadataCommand() {
  return NewLeafCommand({
      .use = "metadata [flags]",
      .short_help = "Lookup a specific album",
      .example = "  sn albums metadata --id=3911589",
      .run = runAlbumsMetadata,
      .flags = {AlbumIdFlag()},
  });
}

}  // namespace sn
