#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord GenresGroup();

}  // namespace sn
