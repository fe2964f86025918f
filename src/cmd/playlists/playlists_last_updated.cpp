/*
 * Builds the "playlists last-updated" leaf command. Run reads --platform and --id into the
 * endpoint path, adds --storefront as the only query parameter and sends one GET request.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetPlaylistLastUpdated(const std::string& platform, const std::string& id,
                            const QueryMap& query) {
  APIGetRequest(
      FillPath(EndpointPath("playlists_last_updated"), {{":platform", platform}, {":id", id}}),
      query);
}

void runPlaylistsLastUpdated(cli::Command& cmd, const cli::Args& args) {
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string id = GetFlagString(cmd, "id");
  // Only platform and id are handed to the emptiness check. Storefront stays optional here, even
  // though the applemusic example passes it.
  HelpAndExitIfAnyEmpty(cmd, args, {platform, id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"storefront"});
  GetPlaylistLastUpdated(platform, id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsLastUpdatedCommand() {
  // The platform values listed in the help text are not checked by this command, so whatever
  // string is given goes into the ":platform" placeholder.
  return NewLeafCommand({
      .use = "last-updated [flags]",
      .short_help = "Get the last updated timestamps for a specific playlist.",
      .long_help = DocSentence("#api-Playlist-GetPlaylistLastUpdatedProgress"),
      .example = "  sn playlists last-updated --platform=spotify --id=848051\n"
                 "  sn playlists last-updated --platform=deezer --id=63141574\n"
                 "  sn playlists last-updated --platform=applemusic --id=76761 --storefront=us",
      .run = runPlaylistsLastUpdated,
      .flags = {Required({"platform", "", false,
                          "Streaming platform. Allowed values: 'spotify', 'applemusic', 'itunes', "
                          "'deezer', 'amazon', 'youtube', 'boomplay'."}),
                PlaylistOrDomainIdFlag(), StorefrontFlag()},
  });
}

}  // namespace sn
