// One request of a batch, under the batch's rules: a token shared by all,
// retries only for what a retry can mend, and the service's pace.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "lib/sonaris/batch_pace.h"
#include "lib/sonaris/http.h"

namespace sn {

struct BatchRetries {
  long long max = 3;
  long long delay_ms = 500;  // the first; each next one doubles, plus jitter
};

struct BatchAnswer {
  std::optional<long> status;  // none when no answer came
  // The body of the answer, or why none came (the message a single run prints).
  Result<std::string> body = std::string();
};

// GETs url, retrying 408, 429, 5xx and failures to connect or receive up to
// retries.max times with growing delays; a 401 or 403 renews the token for
// the batch and sends once more; any other status is final at once. A 429
// or 503 slows the batch's starts to what the service let through; with
// Retry-After it also holds back the whole batch for that pause, which is
// then the retry's delay (a pause over a minute ends the retries and holds
// nothing back). No answer when the batch stops before the request starts.
BatchAnswer FetchForBatch(BatchPace& pace, Transport& transport, const std::string& url,
                          const BatchRetries& retries);

}  // namespace sn
