#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupRecord ArtistsGroup();

}  // namespace sn
