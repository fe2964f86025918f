/*
 * Builds the "spotify-fresh-finds" charts subcommand, which takes only a date and "latest",
 * requires one of them when there are no positional arguments, and sends them as query parameters
 * to a fixed endpoint path.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsSpotifyTracksFreshFinds(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_spotify_tracks_fresh_finds")), query);
}

void runChartsSpotifyFreshFinds(cli::Command& cmd, const cli::Args& args) {
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // The two values already read for the check are added directly, each only when it is not empty,
  // instead of going through AddFlagsToQuery.
  JsonAddIfNotEmpty(query, "date", date);
  JsonAddIfNotEmpty(query, "latest", latest);
  GetChartsSpotifyTracksFreshFinds(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsSpotifyFreshFindsCommand() {
  return NewLeafCommand({
      .use = "spotify-fresh-finds [flags]",
      .short_help = "Get insights for tracks on Spotify Fresh Finds Charts for a specific date.",
      .long_help = DocSentence("#api-Charts-GetSpotifyFreshfindChart"),
      .example = "  sn charts spotify-fresh-finds --latest=true\n"
                 "  sn charts spotify-fresh-finds --date=2024-07-04",
      .run = runChartsSpotifyFreshFinds,
      .flags = {ChartingDate(), StandardLatest()},
      // The one command whose help has always listed its flags alphabetically.
      .sort_flags = true,
  });
}

}  // namespace sn
