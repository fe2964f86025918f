/*
 * Implements the milestones subcommand. runArtistsMilestones requires --id, copies six scalar
 * flags into a query map and adds the two list flags under array-style keys. GetArtistMilestones
 * then sends a GET with the id in the :id placeholder.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistMilestones(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_milestones"), {{":id", id}}), query);
}

void runArtistsMilestones(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  AddFlagsToQuery(cmd, query,
                  {"limit", "offset", "daysAgo", "sortColumn", "sortOrderDesc", "grouped"});
  // stars and platforms are not passed to AddFlagsToQuery. Instead, the raw comma-separated text,
  // such as "4,5" from --stars=4,5, goes to JsonAddListIfNotEmpty under the key stars[].
  JsonAddListIfNotEmpty(query, "stars[]", GetFlagString(cmd, "stars"));
  // platforms is declared with "spotify" in the field the other flags leave empty, and its help
  // text gives that same value as the default.
  JsonAddListIfNotEmpty(query, "platforms[]", GetFlagString(cmd, "platforms"));
  GetArtistMilestones(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsMilestonesCommand() {
  return NewLeafCommand({
      .use = "milestones [flags]",
      .short_help = "Get the milestones for this artist.",
      .long_help = DocSentence("#api-Artist-GetArtistMilestones"),
      .example = "  sn artists milestones --id=206557\n  sn artists milestones --id=206557 --stars=4,5 --platforms=amazon,apple_music,spotify --grouped=true",
      .run = runArtistsMilestones,
      .flags = {ArtistIdFlag(), StandardLimit(), StandardOffset(),
                {"daysAgo", "", false, "Offset of entries to be returned"},
                {"sortColumn", "", false,
                 "Sort results by a specific property. Allowed values: 'date', 'stars' (default: 'date')"},
                {"sortOrderDesc", "", false, "Sort results in descending order (default: 'true')"},
                {"grouped", "", false,
                 "Whether to return results grouped or not. Allowed values: 'true', 'false' (default: 'false')"},
                {"stars", "", false,
                 "Comma-separated list of star ratings to filter by. Allowed values: '1', '2', '3', '4', '5'"},
                {"platforms", "spotify", false,
                 "Comma-separated list of platforms. Allowed values: 'amazon', 'apple_music', 'beatport', 'spotify', ... (default: 'spotify')"}},
  });
}

}  // namespace sn
