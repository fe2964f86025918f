/*
 * Defines the playlists command, which lists the playlists a track is on for one platform and
 * status. runTracksPlaylists reads id, platform and status but checks only the id. It then builds
 * the query from the date and paging flags and the shared playlist type filters. GetTrackPlaylists
 * puts id, platform and status into the path.
 */
#include "cmd/tracks/tracks.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetTrackPlaylists(const std::string& id, const std::string& platform,
                       const std::string& status, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("tracks_playlists"),
                         {{":id", id}, {":platform", platform}, {":status", status}}),
                query);
}

void runTracksPlaylists(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string status = GetFlagString(cmd, "status");
  // platform and status are not part of this check; when they are not given, their defaults
  // 'spotify' and 'current' fill them.
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"since", "until", "limit", "offset"});
  // The names come from PlaylistTypeFilterNames, while the flags themselves are registered through
  // PlaylistTypeFilters in the Flags call below; the two must name the same flags, such as indie
  // or editorial.
  AddFlagsToQuery(cmd, query, PlaylistTypeFilterNames());
  GetTrackPlaylists(id, platform, status, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksPlaylistsCommand() {
  return NewLeafCommand({
      .use = "playlists [flags]",
      .short_help = "Get the playlists for a specific track.",
      .long_help = DocSentence("#api-Track-GetPlaylistsByTracks"),
      .example = "  sn tracks playlists --id=15711334\n"
                 "  sn tracks playlists --id=84275938 --platform=spotify --status=past\n"
                 "  sn tracks playlists --id=90073499 --platform=spotify --status=past "
                 "--since=2023-06-17 --until=2023-12-27 --limit=10 --indie=true --editorial=false "
                 "--majorCurator=false",
      .run = runTracksPlaylists,
      .flags = Flags({{TrackIdFlag(),
                       {"platform", "spotify", false,
                        "Filter by streaming platform. Allowed values: 'spotify', 'applemusic', "
                        "'deezer', 'amazon' (default: 'spotify')"},
                       {"status", "current", false,
                        "Playlist status. Allowed values: 'current', 'past'"},
                       StandardSince(), StandardUntil(), StandardLimit("10"),
                       StandardOffset("\n\n")},
                      PlaylistTypeFilters()}),
  });
}

}  // namespace sn
