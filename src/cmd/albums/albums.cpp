#include "cmd/albums/albums.h"

namespace sn {

std::unique_ptr<cli::Command> NewAlbumsCommand() {
  auto group = NewGroupCommand("albums", "Lookup information related to albums");
  group->AddCommand(NewAlbumsChartsCommand());
  group->AddCommand(NewAlbumsMetadataCommand());
  group->AddCommand(NewAlbumsPlaylistsCommand());
  group->AddCommand(NewAlbumsStatsCommand());
  group->AddCommand(NewAlbumsTracksCommand());
  return group;
}

FlagSpec AlbumIdFlag() { return {"id", "", true, "Sonaris album id"}; }

}  // namespace sn
