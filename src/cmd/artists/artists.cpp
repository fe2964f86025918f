#include "cmd/artists/artists.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewArtistsCommand() {
  auto group = NewGroupCommand("artists", "Lookup information related to artists");
  return group;
}

}  // namespace sn
