/*
 * Builds the "tiktok-top-tracks" charts leaf: its run function shows help when --date is empty,
 * otherwise copies date, offset and limit into a query and sends a GET to the
 * charts_tiktok_top_tracks endpoint path.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsTikTokTopTracks(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_tiktok_top_tracks")), query);
}

void runChartsTikTokTopTracks(cli::Command& cmd, const cli::Args& args) {
  const std::string date = GetFlagString(cmd, "date");
  // The date is the only value checked; the flag table also wraps ChartingDate() in Required().
  HelpAndExitIfAnyEmpty(cmd, args, {date});
  QueryMap query;
  // limit's flag default is "200" in the table below.
  AddFlagsToQuery(cmd, query, {"date", "offset", "limit"});
  GetChartsTikTokTopTracks(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsTikTokTopTracksCommand() {
  return NewLeafCommand({
      .use = "tiktok-top-tracks [flags]",
      .short_help = "Get insights for tracks on TikTok Charts for a specific date.",
      .long_help = DocSentence("#api-Charts-GetTikTokTopTracksChart"),
      .example = "  sn charts tiktok-top-tracks --date=2021-05-17",
      .run = runChartsTikTokTopTracks,
      .flags = {Required(ChartingDate()),
                {"limit", "200", false, "Maximum number of results to be returned (default: 200)."},
                PagingOffset()},
  });
}

}  // namespace sn
