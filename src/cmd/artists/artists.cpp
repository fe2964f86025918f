#include "cmd/artists/artists.h"

namespace sn {

// Added in the order of the commands' source files.
std::unique_ptr<cli::Command> NewArtistsCommand() {
  auto group = NewGroupCommand("artists", "Lookup information related to artists");
  group->AddCommand(NewArtistsAlbumsCommand());
  group->AddCommand(NewArtistsCareerCommand());
  group->AddCommand(NewArtistsFanMetricsCommand());
  group->AddCommand(NewArtistsGetIdsCommand());
  group->AddCommand(NewArtistsGetUrlsCommand());
  group->AddCommand(NewArtistsInstagramAudienceCommand());
  group->AddCommand(NewArtistsInstagramAudienceDatesCommand());
  group->AddCommand(NewArtistsListCommand());
  group->AddCommand(NewArtistsMetadataCommand());
  group->AddCommand(NewArtistsMilestonesCommand());
  group->AddCommand(NewArtistsMonthlyListenersCommand());
  group->AddCommand(NewArtistsNeighborsCommand());
  group->AddCommand(NewArtistsPlaylistsCommand());
  group->AddCommand(NewArtistsRankCommand());
  group->AddCommand(NewArtistsRelatedCommand());
  group->AddCommand(NewArtistsRiaaCommand());
  group->AddCommand(NewArtistsSocialAudienceCommand());
  group->AddCommand(NewArtistsTiktokAudienceCommand());
  group->AddCommand(NewArtistsTopTracksByPlatformCommand());
  group->AddCommand(NewArtistsTracksCommand());
  group->AddCommand(NewArtistsTvShowsCommand());
  group->AddCommand(NewArtistsYoutubeAudienceCommand());
  group->AddCommand(NewArtistsYoutubeViewsAndMarketCommand());
  return group;
}

FlagSpec ArtistIdFlag() { return {"id", "", true, "Sonaris artist id"}; }

FlagSpec AudienceDateFlag() {
  return {"date", "", false, "Start date in ISO date format YYYY-MM-DD (default: today)"};
}

FlagSpec AudienceGeoOnlyFlag() {
  return {"geoOnly", "", false,
          "If true, returns an abridged set of properties in the response (reduces payload and "
          "query time). Allowed values: 'true', 'false' (default: false)"};
}

}  // namespace sn
