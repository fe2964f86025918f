// The last word on standard output: whether everything written reached it.
#pragma once

#include <ostream>

#include "lib/io/output_buffer.h"

namespace sn {

// Flushes out (which writes through buffer) and returns the run's exit status:
// status, or 1 after logging on err a write that failed for another reason
// than a reader that went away.
int CheckOutput(std::ostream& out, const OutputBuffer& buffer, std::ostream& err, int status);

}  // namespace sn
