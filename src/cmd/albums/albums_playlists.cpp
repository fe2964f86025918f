/*
 * Builds the albums playlists command. Its run reads id, platform and status into the path and
 * copies the paging and date flags plus every playlist-type filter into the query. It then sends
 * one GET to the albums_playlists path.
 */
#include "cmd/albums/albums.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetAlbumPlaylists(const std::string& id, const std::string& platform,
                       const std::string& status, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("albums_playlists"),
                         {{":id", id}, {":platform", platform}, {":status", status}}),
                query);
}

void runAlbumsPlaylists(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string status = GetFlagString(cmd, "status");
  // status is given "current" in its definition, so it is empty only when set to "" outright, as
  // with "--status=".
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform, status});
  QueryMap query;
  // The two AddFlagsToQuery calls fill the same query; the first adds the date and paging flags.
  AddFlagsToQuery(cmd, query, {"since", "until", "limit", "offset"});
  // The second call adds the filter flags, named by PlaylistTypeFilterNames, which
  // PlaylistTypeFilters adds to the flag list.
  AddFlagsToQuery(cmd, query, PlaylistTypeFilterNames());
  GetAlbumPlaylists(id, platform, status, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewAlbumsPlaylistsCommand() {
  return NewLeafCommand({
      .use = "playlists [flags]",
      .short_help = "Get the playlists for a specific album.",
      .long_help = DocSentence("#api-Album-GetPlaylistsByAlbums"),
      .example = "  sn albums playlists --id=35317628 --platform=spotify --status=current",
      .run = runAlbumsPlaylists,
      .flags = Flags({{AlbumIdFlag(),
                       {"platform", "", true,
                        "Filter by streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer', 'amazon' (default: 'spotify')"},
                       {"status", "current", true,
                        "Playlist status. Allowed values: 'current', 'past' (default: 'current')"},
                       StandardSince(), StandardUntil(), StandardLimit("10"), StandardOffset("\n\n")},
                      PlaylistTypeFilters("\n\n")}),
  });
}

}  // namespace sn
