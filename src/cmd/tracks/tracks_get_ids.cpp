/*
 * Defines the get-ids leaf command, which sends one GET request for the ids that other platforms
 * use for a track. NewTracksGetIdsCommand registers two required flags and runTracksGetIds. At run
 * time that handler reads both flags and passes them with the args to HelpAndExitIfAnyEmpty. It
 * then hands them to GetTrackIDs, which builds the path from the tracks_get_ids template and sends
 * it with an empty query.
 */
#include "cmd/tracks/tracks.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// The platform goes in under the ':type' placeholder pair, not under one named ':platform'. The
// query is passed on unchanged.
void GetTrackIDs(const std::string& platform, const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("tracks_get_ids"), {{":type", platform}, {":id", id}}),
                query);
}

void runTracksGetIds(cli::Command& cmd, const cli::Args& args) {
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {platform, id});
  GetTrackIDs(platform, id, QueryMap{});
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksGetIdsCommand() {
  return NewLeafCommand({
      .use = "get-ids [flags]",
      .short_help = "Get linked track ids for the various music platforms (e.g. Spotify, Apple "
                    "Music, Amazon Music, ...) for this track.",
      .long_help = DocSentence("#api-Track-getTrackIDs"),
      .example = "  sn tracks get-ids --platform=sonaris --id=22290726\n"
                 "  sn tracks get-ids --platform=spotify --id=2l43JVVlZ267CY6CICYt7T",
      .run = runTracksGetIds,
      .flags = {Required({"platform", "", false,
                          "The platform a specific track id is from. Allowed values: 'sonaris', "
                          "'isrc', 'amazon', 'beatport', 'deezer', 'genius', 'itunes', 'shazam', "
                          "'spotify', 'soundcloud', 'tiktok', 'qq', 'youtube', 'tivo'"}),
                Required({"id", "", false,
                          "The track id from a specific platform (e.g. Spotify track id for the "
                          "'spotify' platform/domain, Amazon Music track id for the 'amazon' "
                          "platform/domain, ...)."})},
  });
}

}  // namespace sn
