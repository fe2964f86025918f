#include "lib/sonaris/batch_pace.h"

#include "lib/sonaris/client.h"

namespace sn {

BatchPace::BatchPace(ClientContext& ctx, long long rate) : ctx_(ctx), rate_(rate) {}

bool BatchPace::WaitToStart() {
  std::unique_lock lock(mutex_);
  while (!stopped_) {
    Clock::time_point allowed = held_until_;
    if (rate_ > 0 && static_cast<long long>(started_.size()) >= rate_) {
      allowed = std::max(allowed, started_.front() + std::chrono::seconds(1));
    }
    const Clock::time_point now = Clock::now();
    if (allowed <= now) {
      if (rate_ > 0) {
        started_.push_back(now);
        if (static_cast<long long>(started_.size()) > rate_) started_.pop_front();
      }
      return true;
    }
    changed_.wait_until(lock, allowed);
  }
  return false;
}

BatchPace::Clock::time_point BatchPace::HoldUntil(Clock::time_point when, Clock::time_point sent) {
  std::lock_guard lock(mutex_);
  const Clock::time_point now = Clock::now();
  // The service counts its window from the refusal that began the pause; those of the
  // requests sent before it are that same pause, a round trip later.
  if (held_until_ > now && sent < hold_began_) return held_until_;
  if (when > held_until_) {
    held_until_ = when;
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
