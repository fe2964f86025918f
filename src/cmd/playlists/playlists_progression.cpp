/*
 * Builds the "playlists progression" leaf command. It shares RunPlaylistProgress and
 * PlaylistProgressFlags with the journey command and differs from it only in the endpoint key and
 * help text.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetPlaylistProgression(const std::string& platform, const std::string& id,
                            const QueryMap& query) {
  APIGetRequest(
      FillPath(EndpointPath("playlists_progression"), {{":platform", platform}, {":id", id}}),
      query);
}

void runPlaylistsProgression(cli::Command& cmd, const cli::Args& args) {
  // GetPlaylistProgression is passed as the callback, so it must keep the platform, id, query
  // parameter order that GetPlaylistJourney also uses.
  RunPlaylistProgress(cmd, args, GetPlaylistProgression);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsProgressionCommand() {
  return NewLeafCommand({
      .use = "progression [flags]",
      .short_help = "Get the progression information for a specific playlist.",
      .long_help = DocSentence("#api-Playlist-GetPlaylistProgressionProgress"),
      .example =
          "  sn playlists progression --platform=deezer --id=1189520191\n"
          "  sn playlists progression --platform=spotify --id=1189520191 --sortColumn=followers",
      .run = runPlaylistsProgression,
      .flags = PlaylistProgressFlags(),
  });
}

}  // namespace sn
