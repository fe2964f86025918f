#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupSpec PlaylistsGroup();

// Takes its platform from the positional word unless --platform was given.
LeafSpec PlaylistsList();

}  // namespace sn
