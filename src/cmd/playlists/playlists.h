#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupRecord PlaylistsGroup();

// Takes its platform from the positional word unless --platform was given.
LeafRecord PlaylistsList();

}  // namespace sn
