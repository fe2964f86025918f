#pragma once

#include <memory>

#include "cli/command.h"
#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewTracksCommand();
std::unique_ptr<cli::Command> NewTracksChartsCommand();
std::unique_ptr<cli::Command> NewTracksGetIdsCommand();
std::unique_ptr<cli::Command> NewTracksMetadataCommand();
std::unique_ptr<cli::Command> NewTracksMilestonesCommand();
std::unique_ptr<cli::Command> NewTracksPlaylistSnapshotCommand();
std::unique_ptr<cli::Command> NewTracksPlaylistsCommand();
std::unique_ptr<cli::Command> NewTracksRelatedCommand();
std::unique_ptr<cli::Command> NewTracksStatsCommand();
std::unique_ptr<cli::Command> NewTracksListCommand();

// The required `id` of the commands that look up one Sonaris track.
FlagSpec TrackIdFlag();

}  // namespace sn
