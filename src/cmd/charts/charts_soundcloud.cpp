/*
 * Builds the "soundcloud" charts subcommand, which needs a country code, a chart type and either a
 * date or "latest", and sends one GET request to a fixed path. The --type value is sent under the
 * query key "kind", and the remaining flags keep their own names.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsSoundCloud(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_soundcloud")), query);
}

void runChartsSoundCloud(cli::Command& cmd, const cli::Args& args) {
  const std::string country_code = GetFlagString(cmd, "country_code");
  const std::string type = GetFlagString(cmd, "type");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  // Type has no default in the flag table, so both it and the country code must be set on the
  // command line.
  HelpAndExitIfAnyEmpty(cmd, args, {country_code, type});
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // The query is filled in three calls: country code and date first, then kind from the local type
  // value, then genre, offset, raw and latest.
  AddFlagsToQuery(cmd, query, {"country_code", "date"});
  JsonAddIfNotEmpty(query, "kind", type);  // the service's name for the chart type
  // raw is forwarded as given. Its help says the service treats an unset raw as true and then
  // returns a faster response without peak rank and peak date.
  AddFlagsToQuery(cmd, query, {"genre", "offset", "raw", "latest"});
  GetChartsSoundCloud(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsSoundCloudCommand() {
  return NewLeafCommand({
      .use = "soundcloud [flags]",
      .short_help =
          "Get insights for the top tracks on SoundCloud for a specific day in a specific "
          "country.",
      .long_help = DocSentence("#api-Charts-GetSoundCloudChart"),
      .example = "  sn charts soundcloud --country_code=DE --latest=true\n"
                 "  sn charts soundcloud --country_code=US --kind=trending --genre=pop "
                 "--date=2019-02-01 --genre=all-music",
      .run = runChartsSoundCloud,
      .flags = {{"country_code", "", true,
                 "Filter by country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', 'US', "
                 "'CA', 'DE', 'GB', 'IE', 'FR', 'NL', 'AU', 'NZ'"},
                ChartingDate(),
                {"type", "", true,
                 "The chart type (aka \"kind\" in API) to return. Allowed values: 'top', "
                 "'trending'."},
                {"genre", "", false,
                 "The chart genre. Allowed values: 'all-music', 'rock', 'house', 'pop', ..."},
                PagingOffset(),
                {"raw", "", false,
                 "If true, returns a faster response without peak_rank and peak_date. Allowed "
                 "values: 'true', 'false' (default: true)."},
                StandardLatest()},
  });
}

}  // namespace sn
