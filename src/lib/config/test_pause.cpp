/*
 * Lets a test stop this process with SIGSTOP at one named point, chosen once through SetTestPause;
 * an empty name means no point.
 */
#include "lib/config/test_pause.h"

#include <signal.h>

#include <utility>

namespace sn {
namespace {

std::string& NamedPoint() {
  static std::string point;
  return point;
}

}  // namespace

void SetTestPause(std::string point) { NamedPoint() = std::move(point); }

void PauseIfAsked(std::string_view point) {
  if (!NamedPoint().empty() && point == NamedPoint()) ::raise(SIGSTOP);
}

}  // namespace sn
