/*
 * Builds the "spotify-artists" charts subcommand, which needs a chart type, an interval and either
 * a date or "latest", and sends one GET request to a fixed endpoint path.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsSpotifyArtists(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_spotify_artists")), query);
}

void runChartsSpotifyArtists(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string interval = GetFlagString(cmd, "interval");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  HelpAndExitIfAnyEmpty(cmd, args, {type, interval});
  // With no positional arguments, help is shown when date and latest are both empty, even if type
  // and interval are set.
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // Unlike airplay, the chart type travels in the query under "type", because this endpoint path
  // has no ":chart_type" placeholder. For example, --type=popularity --interval=daily with a date
  // sends all three values as query parameters.
  AddFlagsToQuery(cmd, query, {"date", "type", "interval", "offset", "latest"});
  GetChartsSpotifyArtists(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsSpotifyArtistsCommand() {
  return NewLeafCommand({
      .use = "spotify-artists [flags]",
      .short_help = "Get insights for artists on Spotify Charts for a specific date.",
      .long_help = DocSentence("#api-Charts-GetSpotifyArtistsChart"),
      .example = "  sn charts spotify-artists --type=monthly_listeners --interval=monthly "
                 "--latest=true\n"
                 "  sn charts spotify-artists --type=popularity --interval=daily --date=2024-05-21",
      .run = runChartsSpotifyArtists,
      .flags = {ChartingDate(),
                {"type", "", true,
                 "The chart type to return. Allowed values: 'monthly_listeners', 'popularity', "
                 "'followers', 'playlist_count', 'playlist_reach'."},
                {"interval", "", true,
                 "The time interval/period for the chart. Allowed values: 'daily', 'weekly', "
                 "'monthly'."},
                PagingOffset(),
                StandardLatest()},
  });
}

}  // namespace sn
