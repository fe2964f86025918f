#include "lib/sonaris/batch_fetch.h"

#include <random>

#include "lib/sonaris/retry_after.h"
#include "lib/text/terminal.h"

namespace sn {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kLongestRetryAfter{60'000};

bool RetryMends(long status) { return status == 408 || status == 429 || status >= 500; }

// delay_ms doubled for each retry before, then up to a half of it again at
// random, so that requests refused together do not come back together.
milliseconds RetryDelay(const BatchRetries& retries, long long done) {
  const long long base = retries.delay_ms << std::min(done, 10LL);
  thread_local std::minstd_rand random(std::random_device{}());
  const long long jitter = base > 1 ? static_cast<long long>(random() % (base / 2 + 1)) : 0;
  return milliseconds(base + jitter);
}

std::optional<milliseconds> AskedPause(const HttpResponse& response) {
  const std::optional<std::string_view> value = FindHeader(response, "Retry-After");
  if (!value) return std::nullopt;
  return ParseRetryAfter(*value, std::chrono::system_clock::now());
}

}  // namespace

BatchAnswer FetchForBatch(BatchPace& pace, Transport& transport, const std::string& url,
                          const BatchRetries& retries) {
  if (Status valid = CheckUrl(url); !valid) return {.body = valid.error()};
  bool renewed = false;
  for (long long done = 0;; ++done) {
    const std::optional<BatchPace::Clock::time_point> sent = pace.WaitToStart();
    if (!sent) return {.body = Error{"Stopped before the request was sent"}};
    Result<std::string> token = pace.Token();
    if (!token) return {.body = token.error()};
    const HttpRequest request{.url = url, .headers = {"Authorization: Bearer " + *token}};
    Result<HttpResponse> response = transport.Send(request);
    const BatchPace::Clock::time_point came = BatchPace::Clock::now();
    const bool answered = response.ok() && response->body.ok();
    const long status = response ? response->status : 0;
    const bool refused = status == 429 || status == 503;
    if (response && !refused) pace.LetThrough(came);
    if (response && (status == 401 || status == 403) && !renewed) {
      renewed = true;
      if (Status renew = pace.Renew(*token); !renew) return {.body = renew.error()};
      --done;  // the resend after an exchange is no retry
      continue;
    }
    std::optional<milliseconds> pause = refused ? AskedPause(*response) : std::nullopt;
    bool retry = done < retries.max && (!answered || RetryMends(status));
    if (pause > kLongestRetryAfter) {
      pause.reset();
      retry = false;
    }
    // Whether or not this line tries again, the refusal paces the lines after it.
    const BatchPace::Clock::time_point held =
        refused ? pace.Refused(*sent, came, pause) : BatchPace::Clock::time_point{};
    if (!retry) {
      if (!response) return {.body = response.error()};
      return {.status = status, .body = std::move(response->body)};
    }
    // The service said when: as in a single run, the retry waits for that and no
    // longer. A growing delay on top kept a line, and the lines taken after it,
    // waiting for seconds after the service was ready again.
    const milliseconds delay = pause
                                   ? std::chrono::ceil<milliseconds>(held - BatchPace::Clock::now())
                                   : RetryDelay(retries, done);
    if (!pace.Sleep(delay)) {
      if (!response) return {.body = response.error()};
      return {.status = status, .body = std::move(response->body)};
    }
  }
}

}  // namespace sn
