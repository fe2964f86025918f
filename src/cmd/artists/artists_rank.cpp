/*
 * Defines the artists rank leaf command. runArtistsRank requires --id and passes the optional
 * metric, country code and genre filters as query parameters. GetArtistRank then sends a GET to
 * the artists_rank path with the id filled in.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistRank(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_rank"), {{":id", id}}), query);
}

void runArtistsRank(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // Only these three flag names are copied into the query; --id travels in the path, not the
  // query.
  AddFlagsToQuery(cmd, query, {"metric", "code2", "genre"});
  GetArtistRank(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsRankCommand() {
  return NewLeafCommand({
      .use = "rank [flags]",
      .short_help = "Get the Sonaris artist rank for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetArtistRank"),
      .example = "  sn artists rank --id=3380",
      .run = runArtistsRank,
      .flags = {ArtistIdFlag(),
                {"metric", "", false,
                 "Metric to return. Allowed values: 'sn_artist_rank', 'sp_popularity', 'sp_followers', 'sp_monthly_listeners', 'ins_followers', ... (default: 'sn_artist_rank')"},
                {"code2", "", false, "Filter by artist's country code in ISO Alpha-2 format."},
                {"genre", "", false, "Filter by a Sonaris genre id."}},
  });
}

}  // namespace sn
