#include "cmd/app/output_check.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace sn {

// A failed write on standard output is a failure, except for a reader that
// went away: a closed pipe ends the output quietly, as it does for other tools.
Status CheckOutput(std::ostream& out, const OutputBuffer& buffer) {
  out.flush();
  const int error = buffer.error();
  if (error == 0 || error == EPIPE) return Success();
  return Error{.message = "Error writing to standard output: " + std::string(std::strerror(error)),
               .error_number = error};
}

}  // namespace sn
