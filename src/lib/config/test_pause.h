// The pause points of the tests: a test that must act on a run at a given
// moment (kill it mid-write, hold the lock) names a point, and the run stops
// itself (SIGSTOP) there rather than the test guessing the moment with sleeps.
// The program's top names the point; the library reads nothing of the process.
#pragma once

#include <string>
#include <string_view>

namespace sn {

// The point at which PauseIfAsked stops the process; "" for none.
void SetTestPause(std::string point);
// Stops the process when point is the one named. SIGSTOP stops it even while
// other signals are held.
void PauseIfAsked(std::string_view point);

}  // namespace sn
