// sn batch: many command lines in one run, at the service's pace, with one
// JSON record per line in input order.
#pragma once

#include <functional>

#include "cli/command.h"
#include "cmd/leaf.h"

namespace sn {

// Gives the batch the run's client (see RunState::WithClient).
using ClientRunner = std::function<cli::Outcome(const cli::Invocation&, const ClientWork&)>;

// The hidden command "batch".
cli::Command NewBatchCommand(ClientRunner with_client);

// What sn(1) says of batch and --all, which no help lists.
cli::ManSection BatchManSection();

}  // namespace sn
