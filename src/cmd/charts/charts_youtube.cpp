/*
 * Builds the "youtube" charts leaf: its run function shows help when no day is named, fills the
 * :chart_type placeholder of the endpoint path with --type, copies four other flags into a query
 * and sends a GET.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// FillPath swaps :chart_type for the given type; for example --type=artists puts "artists" where
// the placeholder stood.
void GetChartsYouTube(const std::string& chart_type, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("charts_youtube"), {{":chart_type", chart_type}}), query);
}

void runChartsYouTube(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  // Without a positional argument, a date or latest there is no day to ask for, so help is shown.
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // type is left out of this list because it already travels in the path.
  AddFlagsToQuery(cmd, query, {"country_code", "date", "offset", "latest"});
  GetChartsYouTube(type, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsYouTubeCommand() {
  return NewLeafCommand({
      .use = "youtube [flags]",
      .short_help = "Get insights for tracks, albums, trends, or videos on YouTube Charts.",
      .long_help = DocSentence("#api-Charts-GetYoutubeChart"),
      .example = "  sn charts youtube --type=artists --country_code=US --latest=true\n"
                 "  sn charts youtube --type=tracks --country_code=JP --date=2020-02-06",
      .run = runChartsYouTube,
      .flags = {{"type", "", true,
                 "The chart type (aka \"chart_type\" in API) to return. Allowed values: 'tracks', "
                 "'artists', 'videos', 'trends'."},
                {"country_code", "", true,
                 "Filter by country code in ISO Alpha-2 format. Allowed values: 'US', 'JP', ..."},
                {"date", "", false, "Charting date in ISO date format YYYY-MM-DD."},
                StandardOffset(),
                StandardLatest("true")},
  });
}

}  // namespace sn
