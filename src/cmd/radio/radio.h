#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupRecord RadioGroup();

}  // namespace sn
