#include "cmd/cities/cities.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewCitiesCommand() {
  auto group = NewGroupCommand("cities", "Lookup top artists and top tracks for cities");
  group->AddCommand(NewCitiesForCountryCommand());
  group->AddCommand(NewCitiesTopArtistsCommand());
  group->AddCommand(NewCitiesTopTracksCommand());
  return group;
}

}  // namespace sn
