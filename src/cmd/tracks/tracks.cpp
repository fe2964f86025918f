#include "cmd/tracks/tracks.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewTracksCommand() {
  auto group = NewGroupCommand("tracks", "Lookup information related to tracks");
  return group;
}

}  // namespace sn
