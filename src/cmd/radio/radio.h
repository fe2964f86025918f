#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord RadioGroup();

}  // namespace sn
