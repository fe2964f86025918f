/*
 * Builds the "itunes" charts subcommand, which puts the chart type in the request path and sends
 * country code, date, genre, offset and latest as query parameters in one GET request.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsITunes(const std::string& chart_type, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("charts_itunes"), {{":chart_type", chart_type}}), query);
}

// Only the date-or-latest rule is checked here. The type and country code values are not passed to
// HelpAndExitIfAnyEmpty, so the type reaches FillPath exactly as read.
void runChartsITunes(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // Offset is declared through StandardOffset in the flag table rather than PagingOffset as on the
  // other charts, but it is read under the same "offset" name.
  AddFlagsToQuery(cmd, query, {"country_code", "date", "genre", "offset", "latest"});
  // "type" is kept out of the query because it fills the ":chart_type" placeholder instead.
  GetChartsITunes(type, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsITunesCommand() {
  return NewLeafCommand({
      .use = "itunes [flags]",
      .short_help = "Get insights for tracks, albums, trends, or videos on iTunes Charts.",
      .long_help = DocSentence("#api-Charts-GetiTunesChart"),
      .example = "  sn charts itunes --type=tracks --country_code=US --genre=Rock --latest=true\n"
                 "  sn charts itunes --type=videos --country_code=US --date=2022-08-03",
      .run = runChartsITunes,
      .flags = {{"type", "", true,
                 "The chart type (aka \"chart-type\" in API) to return. Allowed values: 'tracks', "
                 "'albums', 'videos'."},
                {"country_code", "", true,
                 "Filter by country code in ISO Alpha-2 format. Allowed values: 'US', 'JP', ..."},
                {"date", "", false, "Charting date in ISO date format YYYY-MM-DD."},
                {"genre", "", false,
                 "The chart genre (only used for track and album charts). Allowed values: 'All "
                 "Genres', 'Pop', 'Rock', 'Dance', ..."},
                StandardOffset(),
                StandardLatest("true")},
  });
}

}  // namespace sn
