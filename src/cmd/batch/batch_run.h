// The run of a batch: lines read and checked in turn, sent by up to
// `parallel` workers at once over connections they share, and their records
// written in input order, with at most a few lines per worker held between.
#pragma once

#include <atomic>
#include <map>
#include <string>

#include "cmd/batch/batch_input.h"
#include "cmd/batch/records.h"
#include "lib/sonaris/batch_fetch.h"
#include "lib/sonaris/batch_pace.h"
#include "lib/sonaris/http.h"

namespace sn {

struct BatchSettings {
  std::string api_host;
  int parallel = 8;
  BatchRetries retries;
  TransportOptions transport;
  DoneLines done;  // lines that an earlier run answered with 200: skipped
  int output_fd = 1;
};

// What the run has done so far, read by the progress line while it runs.
struct BatchTally {
  std::atomic<long long> written{0};  // records written
  std::atomic<long long> failed{0};
  std::atomic<long long> skipped{0};  // already answered
  std::atomic<long long> lines_read{0};
  std::atomic<bool> write_failed{false};
  std::map<std::string, long long> failures;  // by status ("404", "no answer"); read after the run
};

// Runs every line of input; returns once all are written, or once pace has
// stopped and the records of the lines that were under way are written.
void RunBatch(BatchInput& input, BatchPace& pace, const BatchSettings& settings, BatchTally& tally);

}  // namespace sn
