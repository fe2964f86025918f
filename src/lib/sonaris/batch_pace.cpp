#include "lib/sonaris/batch_pace.h"

#include <algorithm>

#include "lib/sonaris/client.h"

namespace sn {
namespace {

using std::chrono::seconds;

// After a refusal the batch starts as many requests in this span as the
// service let through in the span before the refusal. The 50 ms over the
// service's second leave room for the network's jitter between the batch's
// clock and the service's; counting over the same span keeps a batch that
// already keeps this pace from counting one less, and slowing down, at each
// refusal that jitter brings.
constexpr std::chrono::milliseconds kSpan{1050};
// Answers that come this close after a refusal came with it, from the
// service's same moment: the threads that carry them wake in any order.
constexpr std::chrono::milliseconds kSameMoment{10};
// How far back the answers are kept: a refusal looks a span back, and
// its thread can be late.
constexpr seconds kKeptFor{4};

}  // namespace

BatchPace::BatchPace(ClientContext& ctx, long long rate)
    : ctx_(ctx),
      cap_interval_(rate > 0 ? Seconds(1.0 / static_cast<double>(rate)) : Seconds(0)),
      interval_(cap_interval_) {}

std::optional<BatchPace::Clock::time_point> BatchPace::WaitToStart() {
  std::unique_lock lock(mutex_);
  while (!stopped_) {
    const Clock::time_point allowed =
        std::max(held_until_, last_start_ + std::chrono::duration_cast<Clock::duration>(interval_));
    const Clock::time_point now = Clock::now();
    if (allowed <= now) {
      // From the start as it was, not as it was due: a late start never lets the
      // next one come early.
      last_start_ = now;
      return now;
    }
    changed_.wait_until(lock, allowed);
  }
  return std::nullopt;
}

void BatchPace::LetThrough(Clock::time_point answered) {
  std::lock_guard lock(mutex_);
  let_through_.push_back(answered);
  while (let_through_.front() < answered - kKeptFor) let_through_.pop_front();
  // This answer can be seen after a refusal that the service gave after it.
  if (answered < last_refused_ + kSameMoment && answered >= last_refused_ - kSpan) {
    SlowTo(++let_before_);
  }
}

void BatchPace::SlowTo(long long let) {
  interval_ = std::max(interval_before_, Seconds(kSpan) / static_cast<double>(let));
}

BatchPace::Clock::time_point BatchPace::Refused(Clock::time_point sent, Clock::time_point answered,
                                                std::optional<std::chrono::milliseconds> pause) {
  std::lock_guard lock(mutex_);
  const Clock::time_point now = Clock::now();
  // The requests under way when the first refusal came back met the same full
  // second at the service: their refusals measure it again, the latest the
  // best, and do not slow the batch further.
  if (sent >= refusals_began_) {
    refusals_began_ = now;
    interval_before_ = interval_;
    last_refused_ = {};
  }
  if (answered > last_refused_) {
    last_refused_ = answered;
    let_before_ = std::count_if(let_through_.begin(), let_through_.end(), [&](auto at) {
      return at < answered + kSameMoment && at >= answered - kSpan;
    });
    if (let_before_ > 0) SlowTo(let_before_);
  }
  if (!pause) return held_until_;
  // The service counts its window from the refusal that began the pause; those of the
  // requests sent before it are that same pause, a round trip later.
  if (held_until_ > now && sent < hold_began_) return held_until_;
  if (now + *pause > held_until_) {
    held_until_ = now + *pause;
    hold_began_ = now;
  }
  return held_until_;
}

bool BatchPace::Sleep(std::chrono::milliseconds pause) {
  std::unique_lock lock(mutex_);
  return !changed_.wait_for(lock, pause, [this] { return stopped_; });
}

void BatchPace::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool BatchPace::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

Result<std::string> BatchPace::Token() {
  std::lock_guard lock(token_mutex_);
  if (Status held = HoldAccessToken(ctx_); !held) return held.error();
  return ctx_.api.AccessToken;
}

Status BatchPace::Renew(const std::string& refused) {
  std::lock_guard lock(token_mutex_);
  if (ctx_.api.AccessToken != refused) return Success();  // another request renewed it
  return RenewAccessToken(ctx_);
}

}  // namespace sn
