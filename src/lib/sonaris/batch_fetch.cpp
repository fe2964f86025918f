#include "lib/sonaris/batch_fetch.h"

#include <algorithm>
#include <random>
#include <string_view>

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

// CheckUrl(url), without asking libcurl again for each address of a service it
// took once: after a sound scheme, host and port, printable bytes without blanks
// make a sound address, and parsing it cost as much as the rest of the request.
Status CheckServiceUrl(const std::string& url) {
  thread_local std::string checked_origin;
  const std::size_t scheme = url.find("://");
  const std::size_t path =
      scheme == std::string::npos ? scheme : url.find_first_of("/?#", scheme + 3);
  const std::string_view origin = std::string_view(url).substr(0, path);
  const bool printable = std::all_of(url.begin() + static_cast<std::ptrdiff_t>(origin.size()),
                                     url.end(), [](char c) { return c > ' ' && c < 0x7f; });
  if (path != std::string::npos && printable && origin == checked_origin) return Success();
  Status checked = CheckUrl(url);
  if (checked && path != std::string::npos) checked_origin = origin;
  return checked;
}

}  // namespace

BatchAnswer FetchForBatch(BatchPace& pace, Transport& transport, const std::string& url,
                          const BatchRetries& retries) {
  if (Status valid = CheckServiceUrl(url); !valid) return {.body = valid.error()};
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
