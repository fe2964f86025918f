#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupRecord GenresGroup();

}  // namespace sn
