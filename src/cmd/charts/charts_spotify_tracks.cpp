/*
 * Builds the "spotify-tracks" charts leaf as a command with its own run function. The run function
 * reads the type, interval, date and latest flags, shows help when a required one is empty or when
 * the request names no day, then copies the listed flags into a query map and sends a GET to the
 * charts_spotify_tracks endpoint path. The factory at the end ties that run function to its usage
 * text, examples and flag table.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Looks the path up by its endpoint key and sends it with the query as built; this path has no
// placeholders to fill.
void GetChartsSpotifyTracks(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_spotify_tracks")), query);
}

void runChartsSpotifyTracks(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string interval = GetFlagString(cmd, "interval");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  HelpAndExitIfAnyEmpty(cmd, args, {type, interval});
  // A chart needs a day: with no positional argument, an empty --date and an empty --latest there
  // is nothing to ask for, so help is shown instead of a request.
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // Only these six flag names are copied into the query.
  AddFlagsToQuery(cmd, query, {"country_code", "date", "type", "interval", "offset", "latest"});
  GetChartsSpotifyTracks(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsSpotifyTracksCommand() {
  return NewLeafCommand({
      .use = "spotify-tracks [flags]",
      .short_help = "Get insights for tracks on Spotify Charts for a specific date.",
      .long_help = DocSentence("#api-Charts-GetSpotifyTracksChart"),
      .example = "  sn charts spotify-tracks --country_code=US --type=viral --interval=weekly "
                 "--latest=true\n"
                 "  sn charts spotify-tracks --country_code=GB --type=regional --interval=daily "
                 "--date=2023-12-27",
      .run = runChartsSpotifyTracks,
      .flags = {{"country_code", "", false,
                 "Filter by country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', 'US', "
                 "'JP', ..."},
                ChartingDate(),
                {"type", "", true, "The chart type to return. Allowed values: 'regional', 'viral'."},
                {"interval", "", true,
                 "The time interval/period for the chart. Allowed values: 'daily', 'weekly'."},
                PagingOffset(),
                StandardLatest()},
  });
}

}  // namespace sn
