#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsTikTok(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_tiktok")), query);
}

void runChartsTikTok(cli::Command& cmd, const cli::Args& args) {
  const std::string country_code = GetFlagString(cmd, "country_code");
  const std::string type = GetFlagString(cmd, "type");
  const std::string interval = GetFlagString(cmd, "interval");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  HelpAndExitIfAnyEmpty(cmd, args, {type, interval});
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // The service treats the chart as global unless told it is a country chart.
  if (!country_code.empty()) {
    query["countryChart"] = "true";
    query["code2"] = country_code;
  }
  AddFlagsToQuery(cmd, query, {"date", "type", "interval", "offset", "latest"});
  // user_chart_type is not sent: the service would expect it as "type", which the chart
  // type already fills on this endpoint.
  GetChartsTikTok(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsTikTokCommand() {
  return NewLeafCommand({
      .use = "tiktok [flags]",
      .short_help = "Get insights for tracks on TikTok Charts for a specific date.",
      .long_help = DocSentence("#api-Charts-GetTiktokTracksChart"),
      .example = "  sn charts tiktok --country_code=US --type=viral --interval=weekly "
                 "--latest=true\n"
                 "  sn charts tiktok --country_code=GB --type=regional --interval=daily "
                 "--date=2023-12-27",
      .run = runChartsTikTok,
      .flags = {{"country_code", "", false,
                 "Filter by country code (aka \"code2\" in API) in ISO Alpha-2 format. Allowed "
                 "values: 'US', 'JP', ..."},
                ChartingDate(),
                {"type", "", true,
                 "The chart type to return (aka \"chart-type\" in API). Allowed values: 'tracks', "
                 "'videos', 'users'."},
                {"user_chart_type", "", false,
                 "The user chart type (aka \"type\" in API) to return. Allowed values: 'likes', "
                 "'followers'."},
                {"interval", "", false,
                 "The time interval/period for the chart. Allowed values: 'all_time', 'daily', "
                 "'weekly' (default: all_time)."},
                PagingOffset(),
                StandardLatest()},
  });
}

}  // namespace sn
