/*
 * Builds the "apple-music" charts subcommand, which requires a chart type and a country code,
 * shows help unless a date or "latest" is given, and sends one GET request. The chart type fills
 * the path, and the optional insight is sent under the query key "type". Date, country code, city
 * id, genre, offset and latest go into the query under their own names.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsAppleMusic(const std::string& chart_type, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("charts_apple_music"), {{":chart_type", chart_type}}),
                query);
}

void runChartsAppleMusic(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string country_code = GetFlagString(cmd, "country_code");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  // Country code defaults to "US", so it is empty only when passed empty. Insight is optional here
  // and is not part of this check.
  HelpAndExitIfAnyEmpty(cmd, args, {type, country_code});
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // The service calls the chart's subtype "type"; the flag of that name is the path's chart type.
  JsonAddIfNotEmpty(query, "type", GetFlagString(cmd, "insight"));
  // city_id and genre are forwarded whenever they are set. The flag table limits city_id to city
  // charts and genre to top track charts, but nothing here checks those combinations.
  AddFlagsToQuery(cmd, query, {"date", "country_code", "city_id", "genre", "offset", "latest"});
  GetChartsAppleMusic(type, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsAppleMusicCommand() {
  return NewLeafCommand({
      .use = "apple-music [flags]",
      .short_help = "Get insights for tracks or artists on Apple Music Charts.",
      .long_help = DocSentence("#api-Charts-GetAppleMusicChart",
                               "One of the flags \"date\" or \"latest\" is required."),
      .example = "  sn charts apple-music --type=tracks --insight=top --genre=Jazz "
                 "--country_code=US --latest=true\n"
                 "  sn charts apple-music --type=albums --country_code=GB --latest=true",
      .run = runChartsAppleMusic,
      .flags = {{"type", "", true,
                 "The chart type (aka \"chart-type\" in API). Allowed values: 'tracks', "
                 "'albums', 'videos'."},
                {"insight", "", false,
                 "The chart subtype/insight (aka \"type\" in API), for track charts only. "
                 "Allowed values: 'top', 'daily'."},
                ChartingDate(),
                {"country_code", "US", true,
                 "Filter by chart's country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', "
                 "'US', 'JP', 'DE', 'CA', ..."},
                {"city_id", "", false, "Sonaris city id. Required for Apple Music City Charts."},
                {"genre", "All Genres", false,
                 "The chart genre (only used for track charts, with type=top). Allowed values: "
                 "'All Genres', 'Pop', 'Rock', 'Dance', ..."},
                PagingOffset(),
                StandardLatest()},
  });
}

}  // namespace sn
