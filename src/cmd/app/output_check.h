// The last word on standard output: whether everything written reached it.
#pragma once

#include <ostream>

#include "base/result.h"
#include "lib/io/output_buffer.h"

namespace sn {

// Flushes out (which writes through buffer) and fails when a write failed for
// another reason than a reader that went away.
Status CheckOutput(std::ostream& out, const OutputBuffer& buffer);

}  // namespace sn
