/*
 * Builds the "radio markets" leaf command. Run reads type, id and since, fills :type and :id into
 * the endpoint path, puts since into the query, and issues one GET for the asset's airplay totals
 * across broadcast markets.
 */
#include "cmd/radio/radio.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Takes id before type, like the airplays getter. Both are strings, so the call site must keep
// that order.
void GetRadioBroadcastMarkets(const std::string& id, const std::string& type,
                              const QueryMap& query) {
  APIGetRequest(
      FillPath(EndpointPath("radio_broadcast_markets"), {{":type", type}, {":id", id}}), query);
}

void runRadioBroadcastMarkets(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string id = GetFlagString(cmd, "id");
  const std::string since = GetFlagString(cmd, "since");
  HelpAndExitIfAnyEmpty(cmd, args, {type, id, since});
  QueryMap query;
  // since is added from the value already read rather than through AddFlagsToQuery, so the checked
  // string and the sent string are the same one.
  JsonAddIfNotEmpty(query, "since", since);
  GetRadioBroadcastMarkets(id, type, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewRadioBroadcastMarketsCommand() {
  return NewLeafCommand({
      .use = "markets [flags]",
      .short_help = "Lookup the total number of times an asset (artist, album, or track) was "
                    "played over the radio (aka total airplays) across all broadcast markets.",
      .long_help = DocSentence("#api-Radio-GetRadioBroadcastMarketData"),
      .example = "  sn radio markets --type=artist --id=236 --since=2024-06-09\n"
                 "  sn radio markets --type=track --id=50621806 --since=2024-06-09",
      .run = runRadioBroadcastMarkets,
      .flags = {{"type", "", true,
                 "The content asset type for a specific asset id. Allowed values: 'artist', "
                 "'track', 'album'"},
                {"id", "", true,
                 "Sonaris id for the specific asset (e.g. artist_id, track_id, album_id)."},
                {"since", "", true, "Start date in ISO date format YYYY-MM-DD."}},
  });
}

}  // namespace sn
