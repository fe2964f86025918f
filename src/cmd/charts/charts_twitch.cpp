/*
 * Builds the "twitch" charts leaf: its run function shows help unless a positional argument,
 * --since or --latest is given, then copies six flags into a query and sends a GET to the
 * charts_twitch endpoint path. The factory binds that run function to the flag table, where latest
 * is made with StandardLatest("true") and limit defaults to "200".
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsTwitch(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_twitch")), query);
}

void runChartsTwitch(cli::Command& cmd, const cli::Args& args) {
  const std::string since = GetFlagString(cmd, "since");
  const std::string latest = GetFlagString(cmd, "latest");
  // Only since and latest count as naming a day here; a --date on its own still shows help.
  if (args.empty() && since.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // duration and type are marked required in the flag table, but this function does not check them
  // before copying.
  AddFlagsToQuery(cmd, query, {"date", "since", "limit", "duration", "type", "latest"});
  GetChartsTwitch(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsTwitchCommand() {
  return NewLeafCommand({
      .use = "twitch [flags]",
      .short_help = "Get insights for users on Twitch Charts.",
      .long_help = DocSentence("#api-Charts-GetTwitchChart"),
      .example = "  sn charts twitch --since=2024-06-09 --duration=daily --type=followers\n"
                 "  sn charts twitch --duration=weekly --type=viewer_hours --latest=true",
      .run = runChartsTwitch,
      .flags = {{"date", "", false,
                 "Charting date in ISO date format YYYY-MM-DD (default: latest chart)"},
                {"duration", "", true,
                 "The duration of the chart. Allowed values: 'daily', 'weekly', 'monthly'"},
                {"type", "", true,
                 "The chart type to return. Allowed values: 'followers', 'viewer_hours'."},
                {"since", "", false, "Start date in ISO date format YYYY-MM-DD"},
                StandardLatest("true"),
                {"limit", "200", false, "Maximum number of results to be returned (default: 200)."}},
  });
}

}  // namespace sn
