/*
 * Defines the artists neighbors leaf command. runArtistsNeighbors reads --id, passes the metric,
 * limit and type flags on as query parameters, and GetArtistNeighbors puts the id into the
 * artists_neighbors endpoint path before sending a GET. NewArtistsNeighborsCommand ties the run
 * function to its flags and help text.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// The id fills the path's :id placeholder, and the query map is passed through exactly as the
// caller built it.
void GetArtistNeighbors(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_neighbors"), {{":id", id}}), query);
}

void runArtistsNeighbors(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"metric", "limit", "type"});
  GetArtistNeighbors(id, query);
}

}  // namespace

// The second example line names flags this command does not have; it is kept as published.
std::unique_ptr<cli::Command> NewArtistsNeighborsCommand() {
  return NewLeafCommand({
      .use = "neighbors [flags]",
      .short_help = "Get the neighbors for this artist.",
      .long_help = DocSentence("#api-Artist-GetGenreClusterNeighboringArtists"),
      .example = "  sn artists neighbors --id=3380\n  sn artists neighbors --id=3380 --stars=4,5 --platforms=amazon,apple_music,spotify --grouped=true",
      .run = runArtistsNeighbors,
      .flags = {ArtistIdFlag(),
                {"metric", "", false,
                 "Metric to return (default: 'sn_artist_rank'). Allowed values: 'sn_artist_rank', 'sp_popularity', 'sp_followers', 'sp_monthly_listeners', 'ins_followers', ..."},
                StandardLimit(),
                {"type", "", false, "Set to 'genre' to apply genre clustering."}},
  });
}

}  // namespace sn
