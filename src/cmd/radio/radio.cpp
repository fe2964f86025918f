#include "cmd/radio/radio.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewRadioCommand() {
  auto group = NewGroupCommand("radio", "Lookup information related to radio stations and airplay");
  group->AddCommand(NewRadioAirplaysEntityCommand());
  group->AddCommand(NewRadioBroadcastMarketsCommand());
  group->AddCommand(NewRadioListCommand());
  return group;
}

}  // namespace sn
