#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupSpec RadioGroup();

}  // namespace sn
