#include "cmd/tracks/tracks.h"

namespace sn {

std::unique_ptr<cli::Command> NewTracksCommand() {
  auto group = NewGroupCommand("tracks", "Lookup information related to tracks");
  group->AddCommand(NewTracksChartsCommand());
  group->AddCommand(NewTracksGetIdsCommand());
  group->AddCommand(NewTracksMetadataCommand());
  group->AddCommand(NewTracksMilestonesCommand());
  group->AddCommand(NewTracksPlaylistSnapshotCommand());
  group->AddCommand(NewTracksPlaylistsCommand());
  group->AddCommand(NewTracksRelatedCommand());
  group->AddCommand(NewTracksStatsCommand());
  group->AddCommand(NewTracksListCommand());
  return group;
}

FlagSpec TrackIdFlag() { return Required({"id", "", false, "Sonaris track id"}); }

}  // namespace sn
