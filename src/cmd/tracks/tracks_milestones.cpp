/*
 * Defines the milestones command, which fetches one track's milestones. runTracksMilestones checks
 * the id first. It then builds the query from six flags copied under their own names and two
 * comma-separated lists sent under array keys. GetTrackMilestones puts the id into the path and
 * sends the query.
 */
#include "cmd/tracks/tracks.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetTrackMilestones(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("tracks_milestones"), {{":id", id}}), query);
}

void runTracksMilestones(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // Each name listed here must match a flag registered below. stars and platforms are left out of
  // this list because they go under array keys instead.
  AddFlagsToQuery(cmd, query,
                  {"daysAgo", "sortColumn", "sortOrderDesc", "grouped", "limit", "offset"});
  JsonAddListIfNotEmpty(query, "stars[]", GetFlagString(cmd, "stars"));
  // The platforms flag has the default 'spotify', so this key is sent unless the flag is set to an
  // empty value.
  JsonAddListIfNotEmpty(query, "platforms[]", GetFlagString(cmd, "platforms"));
  GetTrackMilestones(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksMilestonesCommand() {
  return NewLeafCommand({
      .use = "milestones [flags]",
      .short_help = "Get the milestones for a specific track.",
      .long_help = DocSentence("#api-Track-getTrackMilestones"),
      .example = "  sn tracks milestones --id=83623687\n"
                 "  sn tracks milestones --id=22290726 --stars=4,5 --platforms=spotify,apple_music "
                 "--grouped=true",
      .run = runTracksMilestones,
      .flags = {TrackIdFlag(),
                {"daysAgo", "", false, "Offset of entries to be returned"},
                {"sortColumn", "", false,
                 "Sort results by a specific property. Allowed values: 'date', 'stars' (default: "
                 "'date')"},
                {"sortOrderDesc", "", false, "Sort results in descending order (default: 'true')"},
                {"grouped", "", false,
                 "Whether to return results grouped or not. Allowed values: 'true', 'false' "
                 "(default: 'false')"},
                StandardLimit(),
                StandardOffset(),
                {"stars", "", false,
                 "Comma-separated list of star ratings to filter by. Allowed values: '1', '2', "
                 "'3', '4', '5'"},
                {"platforms", "spotify", false,
                 "Comma-separated list of platforms. Allowed values: 'amazon', 'apple_music', "
                 "'beatport', 'spotify', ... (default: 'spotify')"}},
  });
}

}  // namespace sn
