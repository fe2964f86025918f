#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

std::unique_ptr<cli::Command> NewCitiesCommand();
std::unique_ptr<cli::Command> NewCitiesForCountryCommand();
std::unique_ptr<cli::Command> NewCitiesTopArtistsCommand();
std::unique_ptr<cli::Command> NewCitiesTopTracksCommand();

}  // namespace sn
