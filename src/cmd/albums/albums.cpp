#include "cmd/albums/albums.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewAlbumsCommand() {
  auto group = NewGroupCommand("albums", "Lookup information related to albums");
  return group;
}

}  // namespace sn
