/*
 * Defines the metadata command: runTracksMetadata reads the id flag and passes it through
 * HelpAndExitIfAnyEmpty. GetTrack then sends one GET for the tracks_metadata path, with the ':id'
 * pair filled in and no query.
 */
#include "cmd/tracks/tracks.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetTrack(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("tracks_metadata"), {{":id", id}}));
}

void runTracksMetadata(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetTrack(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksMetadataCommand() {
  return NewLeafCommand({
      .use = "metadata [flags]",
      .short_help = "Lookup a specific track",
      .long_help = DocSentence("#api-Track-GetTrackMetadata"),
      .example = "  sn tracks metadata --id=12495631",
      .run = runTracksMetadata,
      .flags = {TrackIdFlag()},
  });
}

}  // namespace sn
