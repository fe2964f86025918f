/*
 * Defines the artists playlists leaf command, whose path carries three values: the artist id, the
 * platform and the status. runArtistsPlaylists reads those three from flags, then copies the date,
 * paging and sort flags and the shared playlist-type filters into the query. GetArtistPlaylists
 * fills :id, :platform and :status and sends the GET.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistPlaylists(const std::string& id, const std::string& platform,
                        const std::string& status, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_playlists"),
                         {{":id", id}, {":platform", platform}, {":status", status}}),
                query);
}

void runArtistsPlaylists(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string status = GetFlagString(cmd, "status");
  // All three values go to HelpAndExitIfAnyEmpty before any query is built, because each one fills
  // a path segment rather than an optional query key.
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform, status});
  QueryMap query;
  AddFlagsToQuery(cmd, query,
                  {"since", "until", "limit", "offset", "sortColumn", "sortOrderDesc"});
  // The names come from PlaylistTypeFilterNames, so they must match the flags that
  // PlaylistTypeFilters adds to the command below, or those filters are never copied.
  AddFlagsToQuery(cmd, query, PlaylistTypeFilterNames());
  GetArtistPlaylists(id, platform, status, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsPlaylistsCommand() {
  // Flags joins the fixed flag list with the shared playlist-type filters; the limit flag here is
  // given "100" as its default.
  return NewLeafCommand({
      .use = "playlists [flags]",
      .short_help = "Get current or past playlists for this artist.",
      .long_help = DocSentence("#api-Artist-GetPlaylistsByArtists"),
      .example = "  sn artists playlists --id=2619 --platform=spotify --since=2024-05-21\n  sn artists playlists --id=2619 --platform=spotify --status=past",
      .run = runArtistsPlaylists,
      .flags = Flags({{ArtistIdFlag(),
                       {"platform", "", true,
                        "Filter by streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer', 'amazon'"},
                       {"status", "current", false, "Playlist status. Allowed values: 'current', 'past'"},
                       StandardSince(), StandardUntil(), StandardLimit("100"), StandardOffset(),
                       {"sortColumn", "", false, "The column to sort by."},
                       {"sortOrderDesc", "", false,
                        "True to sort results in descending order, false otherwise. Allowed values: 'true', 'false'.\n\n"}},
                      PlaylistTypeFilters("\n\n")}),
  });
}

}  // namespace sn
