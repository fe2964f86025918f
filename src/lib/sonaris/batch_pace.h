// What the requests of one batch share, so that together they keep to the
// service's pace: the access token, the pause a Retry-After asked for, the
// rate of new requests, and the stop after Ctrl-C.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.h"
#include "lib/sonaris/context.h"

namespace sn {

class BatchPace {
 public:
  using Clock = std::chrono::steady_clock;

  // ctx's exchanges renew the token; rate caps the requests started within
  // any one second (0: no cap).
  BatchPace(ClientContext& ctx, long long rate);

  // Waits until a new request may start, and counts it started at the time
  // it returns; none once the batch stops. Starts are spread evenly, one
  // every 1/rate s, rather than in bursts that fill each second at once.
  std::optional<Clock::time_point> WaitToStart();
  // The service answered at answered, and did not refuse.
  void LetThrough(Clock::time_point answered);
  // The service refused the request started at sent with a 429 or 503, an
  // answer that came at answered: from now on the batch starts new requests a
  // little slower than the service let them through in the second before
  // (the service's second, as the answers' times show it: a request's start
  // tells little when some answers take long). With pause (a Retry-After),
  // every new request is then held back until now + pause. Returns the end of
  // the pause that holds the batch. A refusal of a request that was already
  // on its way when the refusals under way began is part of them: it neither
  // slows the batch further nor lengthens the pause.
  Clock::time_point Refused(Clock::time_point sent, Clock::time_point answered,
                            std::optional<std::chrono::milliseconds> pause);
  // Waits for pause unless the batch stops first; false when it did.
  bool Sleep(std::chrono::milliseconds pause);
  void Stop();
  bool stopped() const;

  // The access token to send; one exchange first when none is held.
  [[nodiscard]] Result<std::string> Token();
  // After refused was refused with a 401 or 403: one exchange for all the
  // requests that sent it, whichever asks first.
  [[nodiscard]] Status Renew(const std::string& refused);

 private:
  using Seconds = std::chrono::duration<double>;

  // Starts the next requests a little slower than let requests a second.
  void SlowTo(long long let);

  ClientContext& ctx_;
  const Seconds cap_interval_;  // 1 / the rate asked for; 0: no cap
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::mutex token_mutex_;  // held during an exchange, apart from the pace
  Seconds interval_;        // between two starts, at least cap_interval_
  Clock::time_point last_start_{};
  Clock::time_point held_until_{};
  Clock::time_point hold_began_{};             // when the pause ending at held_until_ was asked
  Clock::time_point refusals_began_{};         // the first refusal of those under way
  Seconds interval_before_{};                  // the interval before they began
  Clock::time_point last_refused_{};           // the latest start among them that was refused
  long long let_before_ = 0;                   // started in the second before it, and let through
  std::deque<Clock::time_point> let_through_;  // when the answers let through came, lately
  bool stopped_ = false;
};

}  // namespace sn
