/*
 * Builds the "shazam" charts subcommand, which needs a country code and either a date or "latest".
 * It forwards country code, date, city, genre, offset and latest as query parameters to a fixed
 * endpoint path. City names are not checked here; the flag help points to the shazam-cities
 * command for valid ones.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsShazam(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_shazam")), query);
}

void runChartsShazam(cli::Command& cmd, const cli::Args& args) {
  const std::string country_code = GetFlagString(cmd, "country_code");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  HelpAndExitIfAnyEmpty(cmd, args, {country_code});
  // With no positional arguments, help is shown when date and latest are both empty, even if a
  // country code is set.
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // City applies to a single country according to its flag help, but nothing here rejects a city
  // when the country code is "GLOBAL".
  AddFlagsToQuery(cmd, query, {"country_code", "date", "city", "genre", "offset", "latest"});
  GetChartsShazam(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsShazamCommand() {
  return NewLeafCommand({
      .use = "shazam [flags]",
      .short_help =
          "Get insights for the top tracks on Shazam for a specific day in a specific country.",
      .long_help = DocSentence("#api-Charts-GetShazamChart"),
      .example = "  sn charts shazam --country_code=DE --latest=true\n"
                 "  sn charts shazam --country_code=FR --genre=pop --date=2023-12-27",
      .run = runChartsShazam,
      .flags = {{"country_code", "", true,
                 "Filter by chart's country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', "
                 "'US', 'FR', 'JP', 'DE', ..."},
                ChartingDate(),
                {"city", "", false,
                 "The name of the chart city (not applicable when country_code = \"GLOBAL\"). Use "
                 "command \"charts shazam_cities\" to get list of valid cities."},
                {"genre", "", false,
                 "The chart genre (if not set, returns charts with all genres). Allowed values: "
                 "'alternative', 'rock', 'house', 'pop', ..."},
                PagingOffset(),
                StandardLatest()},
  });
}

}  // namespace sn
