/*
 * Defines the related command: runTracksRelated reads the id flag and checks it with
 * HelpAndExitIfAnyEmpty. GetRelatedTracks then sends one GET for the tracks_related path, with
 * ':id' filled in and no query.
 */
#include "cmd/tracks/tracks.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetRelatedTracks(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("tracks_related"), {{":id", id}}));
}

void runTracksRelated(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetRelatedTracks(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksRelatedCommand() {
  return NewLeafCommand({
      .use = "related [flags]",
      .short_help = "Get the related tracks for a specific track.",
      .long_help = DocSentence("#api-Track-getRelatedTracks"),
      .example = "  sn tracks related --id=12495631",
      .run = runTracksRelated,
      .flags = {TrackIdFlag()},
  });
}

}  // namespace sn
