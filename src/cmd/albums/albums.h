#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord AlbumsGroup();

}  // namespace sn
