/*
 * Builds the "playlists metadata" leaf command. It reads --id and --platform, fills them into the
 * endpoint path and sends a GET with no query parameters.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Takes no query map, so APIGetRequest gets the path alone and no optional flag reaches this
// request.
void GetPlaylist(const std::string& platform, const std::string& id) {
  APIGetRequest(
      FillPath(EndpointPath("playlists_metadata"), {{":platform", platform}, {":id", id}}));
}

void runPlaylistsMetadata(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  // Both values are checked in id-then-platform order, but GetPlaylist takes platform first.
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform});
  GetPlaylist(platform, id);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsMetadataCommand() {
  return NewLeafCommand({
      .use = "metadata [flags]",
      .short_help = "Lookup a playlist by platform and Sonaris playlist id",
      .long_help = DocSentence("#api-Playlist-GetPlaylistMetadata"),
      .example = "  sn playlists metadata --id=1644742 --platform=spotify",
      .run = runPlaylistsMetadata,
      .flags = {Required({"id", "", false, "Sonaris playlist id"}),
                Required({"platform", "", false,
                          "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer', "
                          "'amazon', 'youtube'"})},
  });
}

}  // namespace sn
