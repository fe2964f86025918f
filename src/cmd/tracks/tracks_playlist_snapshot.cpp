/*
 * Defines the playlist-snapshot command. runTracksPlaylistSnapshot reads id and platform, checks
 * the id, and copies date, limit and offset into the query. GetTrackPlaylistSnapshot then fills
 * ':id' and ':platform' in the path before sending one GET.
 */
#include "cmd/tracks/tracks.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetTrackPlaylistSnapshot(const std::string& id, const std::string& platform,
                              const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("tracks_playlist_snapshot"),
                         {{":id", id}, {":platform", platform}}),
                query);
}

void runTracksPlaylistSnapshot(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  // platform and date are required, yet only an empty id shows help.
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // date travels as a query value rather than in the path, even though it is registered as
  // required.
  AddFlagsToQuery(cmd, query, {"date", "limit", "offset"});
  GetTrackPlaylistSnapshot(id, platform, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksPlaylistSnapshotCommand() {
  return NewLeafCommand({
      .use = "playlist-snapshot [flags]",
      .short_help = "Get a playlist snapshot for a specific track.",
      .long_help = DocSentence("#api-Track-GetTrackPlaylistsSnapshot"),
      .example = "  sn tracks playlist-snapshot --id=22290726 --platform=spotify --date=2024-06-09",
      .run = runTracksPlaylistSnapshot,
      .flags = {TrackIdFlag(),
                Required({"platform", "", false,
                          "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer', "
                          "'amazon', 'youtube'"}),
                Required({"date", "", false, "Snapshot date in ISO date format YYYY-MM-DD"}),
                StandardLimit(), StandardOffset()},
  });
}

}  // namespace sn
