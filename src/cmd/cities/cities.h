#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord CitiesGroup();

}  // namespace sn
