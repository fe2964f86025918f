#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord CuratorsGroup();

}  // namespace sn
