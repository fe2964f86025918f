#include "cmd/app/output_check.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cmd/app/log.h"

namespace sn {

// A failed write on standard output is a failure, except for a reader that
// went away: a closed pipe ends the output quietly, as it does for other tools.
int CheckOutput(std::ostream& out, const OutputBuffer& buffer, std::ostream& err, int status) {
  out.flush();
  const int error = buffer.error();
  // A failed run has said why already, a write error included.
  if (error == 0 || error == EPIPE || status != 0) return status;
  LogLines(err, err, "Error writing to standard output: " + std::string(std::strerror(error)));
  return 1;
}

}  // namespace sn
