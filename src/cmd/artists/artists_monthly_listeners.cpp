/*
 * Fetches per-city listener statistics for an artist. runArtistsMonthlyListeners requires --id and
 * copies the date range, paging and latest flags into a query map. GetArtistMonthlyListeners then
 * sends a GET with the id in the :id placeholder.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistMonthlyListeners(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_monthly_listeners"), {{":id", id}}), query);
}

// since and until are sent beside latest as typed; the service decides which wins.
void runArtistsMonthlyListeners(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"since", "until", "limit", "offset", "latest"});
  GetArtistMonthlyListeners(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsMonthlyListenersCommand() {
  // Only latest is declared inline; the date and paging flags come from the shared Standard
  // helpers, which set their names and help text.
  return NewLeafCommand({
      .use = "monthly-listeners [flags]",
      .short_help = "Get Spotify's \"Where People Listen\" statistics for a specific artist, showing cities on each day",
      .long_help = DocSentence("#api-Artist-GetWherePeopleListenInsights"),
      .example = "  sn artists monthly-listeners --id=755 --since=2023-06-17\n  sn artists monthly-listeners --id=22 --latest=true",
      .run = runArtistsMonthlyListeners,
      .flags = {ArtistIdFlag(), StandardSince(), StandardUntil(), StandardLimit(), StandardOffset(),
                {"latest", "", false,
                 "If true, returns the latest data point available regardless of date (and since/until parameters will be ignored). Allowed values: 'true', 'false'"}},
  });
}

}  // namespace sn
