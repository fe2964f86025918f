#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/query.h"

namespace sn {

std::unique_ptr<cli::Command> NewPlaylistsCommand();
std::unique_ptr<cli::Command> NewPlaylistsEvolutionCommand();
std::unique_ptr<cli::Command> NewPlaylistsJourneyCommand();
std::unique_ptr<cli::Command> NewPlaylistsLastUpdatedCommand();
std::unique_ptr<cli::Command> NewPlaylistsMetadataCommand();
std::unique_ptr<cli::Command> NewPlaylistsProgressionCommand();
std::unique_ptr<cli::Command> NewPlaylistsSimilarCommand();
std::unique_ptr<cli::Command> NewPlaylistsSnapshotCommand();
std::unique_ptr<cli::Command> NewPlaylistsStatsCommand();
std::unique_ptr<cli::Command> NewPlaylistsTracksCommand();
std::unique_ptr<cli::Command> NewPlaylistsListCommand();

// Flags that several playlist commands share word for word.
FlagSpec AssetIdFlag();          // required `id`: a Sonaris artist, track or album id
FlagSpec PlaylistOrDomainIdFlag();  // required `id`: a Sonaris or platform playlist id
FlagSpec StorefrontFlag();

// The journey and the progression of a playlist take the same flags and
// query; only their endpoint differs.
using PlaylistProgressGetter = void (*)(const std::string& platform, const std::string& id,
                                        const QueryMap& query);
std::vector<FlagSpec> PlaylistProgressFlags();
void RunPlaylistProgress(cli::Command& cmd, const cli::Args& args, PlaylistProgressGetter get);

}  // namespace sn
