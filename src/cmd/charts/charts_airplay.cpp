/*
 * Builds the "airplay" charts subcommand. Its run step reads the flags, shows help when required
 * values are missing, and sends one GET request for the chart. The chart type goes into the
 * request path, while date, since, limit, duration, country code and latest travel as query
 * parameters. NewChartsAirplayCommand joins the run function and the flag table through
 * NewLeafCommand.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// The ":chart_type" placeholder of the endpoint path is replaced with the given type, so
// --type=popularity selects the chart through the path rather than the query.
void GetChartsAirplay(const std::string& chart_type, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("charts_airplay"), {{":chart_type", chart_type}}), query);
}

void runChartsAirplay(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string duration = GetFlagString(cmd, "duration");
  const std::string date = GetFlagString(cmd, "date");
  const std::string since = GetFlagString(cmd, "since");
  const std::string latest = GetFlagString(cmd, "latest");
  HelpAndExitIfAnyEmpty(cmd, args, {type, duration});
  // Help is shown only when there are no positional arguments and date, since and latest are all
  // empty. This is the one charts command here that also accepts "since" as a starting point.
  if (args.empty() && date.empty() && since.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // "type" is left out of this list because it already travels in the path.
  AddFlagsToQuery(cmd, query, {"date", "since", "limit", "duration", "country_code", "latest"});
  GetChartsAirplay(type, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsAirplayCommand() {
  return NewLeafCommand({
      .use = "airplay [flags]",
      .short_help = "Get insights for tracks or artists on Airplay Charts.",
      .long_help = DocSentence("#api-Charts-GetAirplayChart",
                               "One of the flags \"date\", \"since\", or \"latest\" is required."),
      .example = "  sn charts airplay --type=tracks --duration=daily --latest=true\n"
                 "  sn charts airplay --type=artists --duration=daily --since=2024-06-09",
      .run = runChartsAirplay,
      .flags = {{"type", "", true,
                 "The chart type (aka \"chart_type\" in API) to return. Allowed values: "
                 "'monthly_listeners', 'popularity', 'followers', 'playlist_count', "
                 "'playlist_reach'."},
                {"date", "", false, "Charting date in ISO date format YYYY-MM-DD"},
                {"since", "", false, "Start date in ISO date format YYYY-MM-DD"},
                StandardLimit(),
                {"duration", "daily", true,
                 "The duration of the chart. Allowed values: 'daily', 'weekly'"},
                {"country_code", "", false,
                 "Filter by chart's country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', "
                 "'US', 'JP', 'DE', 'CA', ..."},
                StandardLatest()},
  });
}

}  // namespace sn
