#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupSpec ArtistsGroup();

}  // namespace sn
