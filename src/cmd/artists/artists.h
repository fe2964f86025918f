#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord ArtistsGroup();

}  // namespace sn
