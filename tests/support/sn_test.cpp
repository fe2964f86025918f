/*
 * Prints RunResult and RecordedRequest for GoogleTest failures, and checks a run's exit status,
 * showing everything the run printed when it does not match.
 */
#include "sn_test.h"

#include <iomanip>

namespace sntest {

std::ostream& operator<<(std::ostream& os, const RunResult& result) {
  // A timeout is checked first, because a timed-out child was killed by SIGKILL and also carries a
  // signal.
  if (result.timed_out) {
    os << "timed out and killed";
  } else if (result.signal != 0) {
    os << "killed by signal " << result.signal;
  } else {
    os << "exit status " << result.exit_code;
  }
  return os << "\n--- stdout ---\n" << result.out << "\n--- stderr ---\n" << result.err << "\n---";
}

std::ostream& operator<<(std::ostream& os, const RecordedRequest& request) {
  os << request.method << ' ' << request.target << " (connection " << request.connection << ")";
  for (const auto& [name, value] : request.headers) os << "\n  " << name << ": " << value;
  // std::quoted keeps spaces and line breaks in the body visible; an empty body is left out.
  if (!request.body.empty()) os << "\n  body " << std::quoted(request.body);
  return os;
}

::testing::AssertionResult ExitedWith(const RunResult& result, int code) {
  // A timeout or a signal fails the check even when exit_code happens to equal code.
  if (!result.timed_out && result.signal == 0 && result.exit_code == code)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected exit status " << code << ", got " << result;
}

}  // namespace sntest
