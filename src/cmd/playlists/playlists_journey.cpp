/*
 * Builds the "playlists journey" leaf command. Flag parsing, checks and query building are handed
 * to RunPlaylistProgress and PlaylistProgressFlags, and this file supplies only the endpoint key
 * and the help text.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetPlaylistJourney(const std::string& platform, const std::string& id,
                        const QueryMap& query) {
  APIGetRequest(
      FillPath(EndpointPath("playlists_journey"), {{":platform", platform}, {":id", id}}), query);
}

void runPlaylistsJourney(cli::Command& cmd, const cli::Args& args) {
  // GetPlaylistJourney is passed as the callback, so its parameter order of platform, id, query
  // must match the other progress getters.
  RunPlaylistProgress(cmd, args, GetPlaylistJourney);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsJourneyCommand() {
  return NewLeafCommand({
      .use = "journey [flags]",
      .short_help = "Get the journey information for a specific playlist.",
      .long_help = DocSentence("#api-Playlist-GetPlaylistJourneyProgress"),
      .example = "  sn playlists journey --platform=deezer --id=1189520191\n"
                 "  sn playlists journey --platform=spotify --id=1189520191 --sortColumn=followers",
      .run = runPlaylistsJourney,
      .flags = PlaylistProgressFlags(),
  });
}

}  // namespace sn
