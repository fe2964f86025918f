#include "cmd/charts/charts.h"

#include <string>

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewChartsCommand() {
  auto group = NewGroupCommand(
      "charts", "Lookup rankings for tracks and albums on various charts",
      "General Charts API documentation at " + std::string(kApiDocUrl) +
          "#api-Charts-ChartIntroduction" +
          " along with other endpoint documentation for specific charts.");
  group->AddCommand(NewChartsAirplayCommand());
  group->AddCommand(NewChartsAmazonMusicCommand());
  group->AddCommand(NewChartsAppleMusicCommand());
  group->AddCommand(NewChartsITunesCommand());
  group->AddCommand(NewChartsYouTubeCommand());
  group->AddCommand(NewChartsDeezerCommand());
  group->AddCommand(NewChartsShazamCommand());
  group->AddCommand(NewChartsShazamCitiesCommand());
  group->AddCommand(NewChartsSoundCloudCommand());
  group->AddCommand(NewChartsSpotifyTracksCommand());
  group->AddCommand(NewChartsTikTokCommand());
  group->AddCommand(NewChartsBeatportCommand());
  group->AddCommand(NewChartsSpotifyArtistsCommand());
  group->AddCommand(NewChartsSpotifyFreshFindsCommand());
  group->AddCommand(NewChartsTikTokTopTracksCommand());
  group->AddCommand(NewChartsTwitchCommand());
  return group;
}

}  // namespace sn
