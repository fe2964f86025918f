#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord BrandsGroup();

}  // namespace sn
