#pragma once

#include "cmd/leaf.h"

namespace sn {

// The one leaf directly under the root: its first positional argument is the query.
LeafRecord SearchCommand();

}  // namespace sn
