#include "cmd/playlists/playlists.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewPlaylistsCommand() {
  auto group = NewGroupCommand("playlists", "Lookup information related to playlists");
  return group;
}

}  // namespace sn
