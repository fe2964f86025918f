/*
 * Builds the albums charts command. Its run reads platform and id and falls back to help when
 * either is empty. It copies since and until into the query and sends one GET to the albums_charts
 * path with :type and :id filled.
 */
#include "cmd/albums/albums.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// The service calls the chart platform the album's chart "type".
void GetAlbumCharts(const std::string& platform, const std::string& id, const QueryMap& query) {
  // The platform value is put in for ":type".
  APIGetRequest(FillPath(EndpointPath("albums_charts"), {{":type", platform}, {":id", id}}), query);
}

void runAlbumsCharts(cli::Command& cmd, const cli::Args& args) {
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string id = GetFlagString(cmd, "id");
  // Both values are checked before any query is built or any request is sent.
  HelpAndExitIfAnyEmpty(cmd, args, {platform, id});
  QueryMap query;
  // Only these two flags reach the query; platform and id go into the path instead.
  AddFlagsToQuery(cmd, query, {"since", "until"});
  GetAlbumCharts(platform, id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewAlbumsChartsCommand() {
  return NewLeafCommand({
      .use = "charts [flags]",
      .short_help = "Get the charts for this album.",
      .long_help = DocSentence("#api-Album-getAlbumCharts"),
      .example = "  sn albums charts --platform=applemusic --id=35317628 --since 2024-06-01 --until 2024-06-30",
      .run = runAlbumsCharts,
      .flags = {{"platform", "", true,
                 "The chart platform (aka \"type\" in API). Allowed values: 'applemusic', 'itunes', 'amazon'"},
                AlbumIdFlag(), StandardSince(), StandardUntil()},
  });
}

}  // namespace sn
