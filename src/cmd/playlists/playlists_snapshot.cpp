/*
 * Builds the "playlists snapshot" leaf command. Run checks --platform and --id, sends --storefront
 * and --date as query parameters, and issues one GET to the playlist snapshot endpoint.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Fills ":platform" and ":id". With the example flags the path gets "spotify" and "179228", and
// the date flag travels in the query.
void GetPlaylistSnapshot(const std::string& platform, const std::string& id,
                         const QueryMap& query) {
  APIGetRequest(
      FillPath(EndpointPath("playlists_snapshot"), {{":platform", platform}, {":id", id}}), query);
}

void runPlaylistsSnapshot(cli::Command& cmd, const cli::Args& args) {
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {platform, id});  // date is required, yet may be given empty
  QueryMap query;
  // The date reaches the request only through the query map, never through the path, with
  // storefront sent alongside it.
  AddFlagsToQuery(cmd, query, {"storefront", "date"});
  GetPlaylistSnapshot(platform, id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsSnapshotCommand() {
  return NewLeafCommand({
      .use = "snapshot [flags]",
      .short_help = "Get the last updated timestamps for a specific playlist.",
      .long_help = DocSentence("#api-Playlist-GetPlaylistSnapshotProgress"),
      .example = "  sn playlists snapshot --platform=spotify --id=179228 --date=2018-10-01",
      .run = runPlaylistsSnapshot,
      .flags = {Required({"platform", "", false,
                          "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer', "
                          "'amazon'."}),
                PlaylistOrDomainIdFlag(),
                Required({"date", "", false, "The date of the playlist snapshot."}),
                StorefrontFlag()},
  });
}

}  // namespace sn
