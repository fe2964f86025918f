#pragma once

#include <memory>

#include "cli/command.h"
#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewAlbumsCommand();
std::unique_ptr<cli::Command> NewAlbumsChartsCommand();
std::unique_ptr<cli::Command> NewAlbumsMetadataCommand();
std::unique_ptr<cli::Command> NewAlbumsPlaylistsCommand();
std::unique_ptr<cli::Command> NewAlbumsStatsCommand();
std::unique_ptr<cli::Command> NewAlbumsTracksCommand();

// The required --id every album command takes.
FlagSpec AlbumIdFlag();

}  // namespace sn
