#include "cmd/genres/genres.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewGenresCommand() {
  auto group = NewGroupCommand("genres", "Lookup Sonaris genre names and ids");
  group->AddCommand(NewGenresGetCommand());
  group->AddCommand(NewGenresListCommand());
  return group;
}

}  // namespace sn
