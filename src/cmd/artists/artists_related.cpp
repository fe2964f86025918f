/*
 * Defines the artists related leaf command, which asks for artists whose listeners overlap with
 * the given one. runArtistsRelated requires --id and copies limit and the fromDaysAgo/toDaysAgo
 * window into the query. GetRelatedArtists puts the id into the artists_related path before the
 * GET.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetRelatedArtists(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_related"), {{":id", id}}), query);
}

void runArtistsRelated(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // The limit flag is built below with a default of "10", while the two day-window flags have no
  // default value.
  AddFlagsToQuery(cmd, query, {"limit", "fromDaysAgo", "toDaysAgo"});
  GetRelatedArtists(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsRelatedCommand() {
  return NewLeafCommand({
      .use = "related [flags]",
      .short_help = "Get the related artists for a specific artist.",
      .long_help = DocSentence(
          "#api-Artist-GetRelatedArtists",
          "Get similar artists (fans also listen to). For example, if many of artist A's fans also frequently listen to artist B, and C, then B and C are related artists."),
      .example = "  sn artists related --id=1054",
      .run = runArtistsRelated,
      .flags = {ArtistIdFlag(), StandardLimit("10"),
                {"fromDaysAgo", "", false, "Number of days ago from the desired start of date range."},
                {"toDaysAgo", "", false, "Number of days ago from the desired end of date range."}},
  });
}

}  // namespace sn
