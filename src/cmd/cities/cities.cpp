#include "cmd/cities/cities.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewCitiesCommand() {
  auto group = NewGroupCommand("cities", "Lookup top artists and top tracks for cities");
  return group;
}

}  // namespace sn
