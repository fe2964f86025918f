#include "cmd/playlists/playlists.h"

namespace sn {

std::unique_ptr<cli::Command> NewPlaylistsCommand() {
  auto group = NewGroupCommand("playlists", "Lookup information related to playlists");
  group->AddCommand(NewPlaylistsEvolutionCommand());
  group->AddCommand(NewPlaylistsJourneyCommand());
  group->AddCommand(NewPlaylistsLastUpdatedCommand());
  group->AddCommand(NewPlaylistsMetadataCommand());
  group->AddCommand(NewPlaylistsProgressionCommand());
  group->AddCommand(NewPlaylistsSimilarCommand());
  group->AddCommand(NewPlaylistsSnapshotCommand());
  group->AddCommand(NewPlaylistsStatsCommand());
  group->AddCommand(NewPlaylistsTracksCommand());
  group->AddCommand(NewPlaylistsListCommand());
  return group;
}

FlagSpec AssetIdFlag() {
  return Required(
      {"id", "", false, "Sonaris id for the specific asset (e.g. artist_id, track_id, album_id)."});
}

FlagSpec PlaylistOrDomainIdFlag() {
  return Required({"id", "", false,
                   "Sonaris playlist id or the platform playlist id. Format of the id varies "
                   "across platforms (see API documentation)."});
}

FlagSpec StorefrontFlag() {
  return {"storefront", "", false,
          "Apple Music Storefront (required when platform=applemusic). Allowed values: 'us', "
          "'ca', 'br', 'de', 'gb', ..."};
}

std::vector<FlagSpec> PlaylistProgressFlags() {
  return {
      Required({"platform", "", false,
                "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer'."}),
      AssetIdFlag(),
      {"sortColumn", "", false,
       "The column to sort by. Allowed values: 'overlap', 'followers' (default: 'overlap')"},
      {"sortOrderDesc", "", false,
       "True to sort results in descending order, false otherwise. Allowed values: 'true', "
       "'false' (default: 'true')"},
      StandardLimit(),
      PagingOffset(),
  };
}

void RunPlaylistProgress(cli::Command& cmd, const cli::Args& args, PlaylistProgressGetter get) {
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {platform, id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"sortColumn", "sortOrderDesc", "limit", "offset"});
  get(platform, id, query);
}

}  // namespace sn
