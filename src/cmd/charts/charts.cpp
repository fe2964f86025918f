#include "cmd/charts/charts.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewChartsCommand() {
  auto group = NewGroupCommand("charts", "Lookup rankings for tracks and albums on various charts");
  return group;
}

}  // namespace sn
