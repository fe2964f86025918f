// What the requests of one batch share, so that together they keep to the
// service's pace: the access token, the pause a Retry-After asked for, the
// rate of new requests, and the stop after Ctrl-C.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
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

  // Waits until a new request may start, and counts it started; false once
  // the batch stops.
  bool WaitToStart();
  // Holds back every new request until when, as a request sent at sent was
  // asked; returns the end of the pause that holds the batch. A refusal of a
  // request that was already on its way when the pause under way began is
  // part of that pause and does not lengthen it.
  Clock::time_point HoldUntil(Clock::time_point when, Clock::time_point sent);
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
  ClientContext& ctx_;
  const long long rate_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::mutex token_mutex_;  // held during an exchange, apart from the pace
  Clock::time_point held_until_{};
  Clock::time_point hold_began_{};         // when the pause ending at held_until_ was asked
  std::deque<Clock::time_point> started_;  // the last rate_ starts
  bool stopped_ = false;
};

}  // namespace sn
