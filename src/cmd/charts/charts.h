#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

std::unique_ptr<cli::Command> NewChartsCommand();

std::unique_ptr<cli::Command> NewChartsAirplayCommand();
std::unique_ptr<cli::Command> NewChartsAmazonMusicCommand();
std::unique_ptr<cli::Command> NewChartsAppleMusicCommand();
std::unique_ptr<cli::Command> NewChartsITunesCommand();
std::unique_ptr<cli::Command> NewChartsYouTubeCommand();

std::unique_ptr<cli::Command> NewChartsDeezerCommand();
std::unique_ptr<cli::Command> NewChartsShazamCommand();
std::unique_ptr<cli::Command> NewChartsShazamCitiesCommand();
std::unique_ptr<cli::Command> NewChartsSoundCloudCommand();
std::unique_ptr<cli::Command> NewChartsSpotifyTracksCommand();
std::unique_ptr<cli::Command> NewChartsTikTokCommand();

std::unique_ptr<cli::Command> NewChartsBeatportCommand();
std::unique_ptr<cli::Command> NewChartsSpotifyArtistsCommand();
std::unique_ptr<cli::Command> NewChartsSpotifyFreshFindsCommand();
std::unique_ptr<cli::Command> NewChartsTikTokTopTracksCommand();
std::unique_ptr<cli::Command> NewChartsTwitchCommand();

}  // namespace sn
