/*
 * Builds the "playlists stats" leaf command. Run checks --platform and --id, passes the optional
 * --since and --until range as query parameters, and issues one GET to the playlist stats
 * endpoint.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// With the example flags, ":platform" becomes "spotify", ":id" becomes "179228", and the query
// holds the 2023-06-09 to 2023-06-17 range.
void GetPlaylistStats(const std::string& platform, const std::string& id, const QueryMap& query) {
  APIGetRequest(
      FillPath(EndpointPath("playlists_stats"), {{":platform", platform}, {":id", id}}), query);
}

void runPlaylistsStats(cli::Command& cmd, const cli::Args& args) {
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string id = GetFlagString(cmd, "id");
  // since and until are left out of the check, so they can be omitted.
  HelpAndExitIfAnyEmpty(cmd, args, {platform, id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"since", "until"});
  GetPlaylistStats(platform, id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsStatsCommand() {
  return NewLeafCommand({
      .use = "stats [flags]",
      .short_help = "Get various statistics for a specific playlist.",
      .long_help = DocSentence("#api-Playlist-GetPlaylistStats"),
      .example = "  sn playlists stats --platform=spotify --id=179228 --since=2023-06-09 "
                 "--until=2023-06-17",
      .run = runPlaylistsStats,
      .flags = {Required({"platform", "", false,
                          "Streaming platform. Allowed values: 'spotify', 'deezer', 'youtube'."}),
                PlaylistOrDomainIdFlag(), StandardSince(), StandardUntil()},
  });
}

}  // namespace sn
