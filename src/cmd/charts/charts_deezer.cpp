/*
 * Builds the "deezer" charts subcommand, which needs a country code and either a date or "latest",
 * and sends every value as a query parameter to a fixed endpoint path.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsDeezer(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_deezer")), query);
}

void runChartsDeezer(cli::Command& cmd, const cli::Args& args) {
  const std::string country_code = GetFlagString(cmd, "country_code");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  HelpAndExitIfAnyEmpty(cmd, args, {country_code});
  // With no positional arguments, leaving both date and latest empty shows help even when a
  // country code is set.
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // The country code goes into the query here, because this endpoint path has no placeholder to
  // fill.
  AddFlagsToQuery(cmd, query, {"country_code", "date", "latest"});
  GetChartsDeezer(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsDeezerCommand() {
  return NewLeafCommand({
      .use = "deezer [flags]",
      .short_help =
          "Get insights for the top tracks on Deezer for a specific day in a specific country.",
      .long_help = DocSentence("#api-Charts-GetDeezerChart"),
      .example = "  sn charts deezer --country_code=US --latest=true\n"
                 "  sn charts deezer --country_code=FR --date=2019-03-18",
      .run = runChartsDeezer,
      .flags = {{"country_code", "", true,
                 "Filter by chart's country code in ISO Alpha-2 format. Allowed values: 'US', "
                 "'FR', 'JP', 'DE', ..."},
                ChartingDate(),
                StandardLatest()},
  });
}

}  // namespace sn
