#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord PlaylistsGroup();

// Takes its platform from the positional word unless --platform was given.
LeafRecord PlaylistsList();

}  // namespace sn
