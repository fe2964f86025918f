/*
 * Builds the albums stats command. It sends a GET to the albums_stats path with :id from the flag
 * and :platform and :stats fixed. since, until and latest go into the query.
 */
#include "cmd/albums/albums.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetAlbumStats(const std::string& id, const std::string& platform, const std::string& stats,
                   const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("albums_stats"),
                         {{":id", id}, {":platform", platform}, {":stats", stats}}),
                query);
}

void runAlbumsStats(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  // Only id is checked, as platform and statistic never come from the command line.
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // latest is copied in the same way as the date bounds.
  AddFlagsToQuery(cmd, query, {"since", "until", "latest"});
  // The endpoint takes a platform and a statistic, but this command only ever asks for
  // Spotify follower counts.
  GetAlbumStats(id, "spotify", "followers", query);
}

}  // namespace

std::unique_ptr<cli::Command> NewAlbumsStatsCommand() {
  return NewLeafCommand({
      .use = "stats [flags]",
      .short_help = "Get Spotify popularity statistics (aka follower counts) for a specific album.",
      .long_help = DocSentence("#api-Album-GetCurrentPopularityByAlbum"),
      .example = "  sn albums stats --id=6382276",
      .run = runAlbumsStats,
      .flags = {AlbumIdFlag(), StandardSince(), StandardUntil(), StandardLatest()},
  });
}

}  // namespace sn
