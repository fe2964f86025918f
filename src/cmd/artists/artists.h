#pragma once

#include <memory>

#include "cli/command.h"
#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewArtistsCommand();
std::unique_ptr<cli::Command> NewArtistsAlbumsCommand();
std::unique_ptr<cli::Command> NewArtistsCareerCommand();
std::unique_ptr<cli::Command> NewArtistsFanMetricsCommand();
std::unique_ptr<cli::Command> NewArtistsGetIdsCommand();
std::unique_ptr<cli::Command> NewArtistsGetUrlsCommand();
std::unique_ptr<cli::Command> NewArtistsInstagramAudienceCommand();
std::unique_ptr<cli::Command> NewArtistsInstagramAudienceDatesCommand();
std::unique_ptr<cli::Command> NewArtistsListCommand();
std::unique_ptr<cli::Command> NewArtistsMetadataCommand();
std::unique_ptr<cli::Command> NewArtistsMilestonesCommand();
std::unique_ptr<cli::Command> NewArtistsMonthlyListenersCommand();
std::unique_ptr<cli::Command> NewArtistsNeighborsCommand();
std::unique_ptr<cli::Command> NewArtistsPlaylistsCommand();
std::unique_ptr<cli::Command> NewArtistsRankCommand();
std::unique_ptr<cli::Command> NewArtistsRelatedCommand();
std::unique_ptr<cli::Command> NewArtistsRiaaCommand();
std::unique_ptr<cli::Command> NewArtistsSocialAudienceCommand();
std::unique_ptr<cli::Command> NewArtistsTiktokAudienceCommand();
std::unique_ptr<cli::Command> NewArtistsTopTracksByPlatformCommand();
std::unique_ptr<cli::Command> NewArtistsTracksCommand();
std::unique_ptr<cli::Command> NewArtistsTvShowsCommand();
std::unique_ptr<cli::Command> NewArtistsYoutubeAudienceCommand();
std::unique_ptr<cli::Command> NewArtistsYoutubeViewsAndMarketCommand();

// Flags that several artist commands share word for word.
FlagSpec ArtistIdFlag();                 // the required --id
FlagSpec AudienceDateFlag();             // --date of the audience analyses
FlagSpec AudienceGeoOnlyFlag();          // --geoOnly of the audience analyses

}  // namespace sn
