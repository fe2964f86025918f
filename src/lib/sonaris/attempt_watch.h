// The time bounds of one attempt (a token exchange or a GET, with its
// redirects), and what libcurl's callbacks learn of the attempt while it runs,
// so that a failure can say which bound ended it or where a refused redirect
// came from.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "lib/sonaris/curl_api.h"

namespace sn {

// The connect and stall bounds end only an attempt that has stopped moving,
// so no server can hold a run for ever; the whole bound, off when zero, ends
// any attempt that takes longer.
struct TimeBounds {
  std::chrono::milliseconds connect{30'000};  // name lookup, TCP connection and TLS handshake
  // Once connected, an attempt that receives fewer than stall_bytes in a span
  // of stall ends: a trickle is no answer.
  std::chrono::milliseconds stall{60'000};
  long long stall_bytes = 1024;
  std::chrono::milliseconds whole{0};  // timeout_ms of the configuration
  // When the run's bound began before the attempt (the run waited for another
  // run's token exchange), the attempt ends by then at the latest.
  std::optional<std::chrono::steady_clock::time_point> end_by;
};

class AttemptWatch {
 public:
  AttemptWatch(const CurlApi& api, CURL* curl, const TimeBounds& bounds);
  AttemptWatch(const AttemptWatch&) = delete;
  AttemptWatch& operator=(const AttemptWatch&) = delete;

  // Sets the bounds and this watch's callbacks on the handle, and starts the clock.
  void Start();

  // After the attempt: which bound ended it and its value ("the stall bound: no
  // byte received for 60 s"), if a bound did.
  std::optional<std::string> EndedBy(CURLcode result) const;

  // The URL of the last request that went out, "" before the first one.
  const std::string& LastRequested() const { return last_requested_; }

 private:
  using Clock = std::chrono::steady_clock;

  static int OnConnected(void* self, char*, char*, int, int);
  static int OnProgress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t);

  const CurlApi& api_;
  CURL* curl_;
  TimeBounds bounds_;
  Clock::time_point start_;
  std::chrono::milliseconds whole_{0};  // what is left of the run's bound, when less than whole
  bool cut_by_wait_ = false;
  // Only once a connection is ready does the stall bound apply; before, the
  // connect bound does. The span under way began then, with this many bytes in.
  std::optional<Clock::time_point> span_start_;
  curl_off_t span_base_ = 0;
  bool stalled_ = false;
  std::string last_requested_;
};

}  // namespace sn
