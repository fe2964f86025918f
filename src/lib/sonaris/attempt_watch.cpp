#include "lib/sonaris/attempt_watch.h"

namespace sn {
namespace {

std::string durationText(std::chrono::milliseconds duration) {
  const long long ms = duration.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

AttemptWatch::AttemptWatch(const CurlApi& api, CURL* curl, const TimeBounds& bounds)
    : api_(api), curl_(curl), bounds_(bounds) {}

void AttemptWatch::Start() {
  api_.easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(bounds_.connect.count()));
  api_.easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(bounds_.whole.count()));
  api_.easy_setopt(curl_, CURLOPT_PREREQFUNCTION, &AttemptWatch::OnConnected);
  api_.easy_setopt(curl_, CURLOPT_PREREQDATA, this);
  api_.easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &AttemptWatch::OnProgress);
  api_.easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
  api_.easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  start_ = Clock::now();
  last_byte_.reset();
  received_ = -1;
  stalled_ = false;
  last_requested_.clear();
}

// Called with a connection ready (new or reused), before each request of the
// attempt goes out, redirects included.
int AttemptWatch::OnConnected(void* self, char*, char*, int, int) {
  auto& watch = *static_cast<AttemptWatch*>(self);
  watch.last_byte_ = Clock::now();
  char* url = nullptr;
  if (watch.api_.easy_getinfo(watch.curl_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
    watch.last_requested_ = url;
  }
  return CURL_PREREQFUNC_OK;
}

// libcurl calls this at least once a second while an attempt runs, also when
// nothing arrives. Counting header bytes as well as body bytes keeps a server
// that is slow to send its headers from counting as stalled while they come.
int AttemptWatch::OnProgress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  auto& watch = *static_cast<AttemptWatch*>(self);
  if (!watch.last_byte_) return 0;
  long header_bytes = 0;
  watch.api_.easy_getinfo(watch.curl_, CURLINFO_HEADER_SIZE, &header_bytes);
  const Clock::time_point now = Clock::now();
  if (received + header_bytes != watch.received_) {
    watch.received_ = received + header_bytes;
    watch.last_byte_ = now;
    return 0;
  }
  if (now - *watch.last_byte_ < watch.bounds_.stall) return 0;
  watch.stalled_ = true;
  return 1;  // libcurl ends the attempt with CURLE_ABORTED_BY_CALLBACK
}

std::optional<std::string> AttemptWatch::EndedBy(CURLcode result) const {
  if (result == CURLE_ABORTED_BY_CALLBACK && stalled_) {
    return "the stall bound: no byte received for " + durationText(bounds_.stall);
  }
  if (result != CURLE_OPERATION_TIMEDOUT) return std::nullopt;
  // libcurl counts in whole milliseconds and may end an attempt a little
  // before its bound has passed on this clock, so the bound that ended it is
  // the one nearer to the time the attempt took.
  if (bounds_.whole.count() > 0) {
    const Clock::duration took = Clock::now() - start_;
    const auto off = [&](Clock::duration bound) {
      return took > bound ? took - bound : bound - took;
    };
    if (off(bounds_.whole) <= off(bounds_.connect)) {
      return "timeout_ms: not done within " + durationText(bounds_.whole);
    }
  }
  return "the connect bound: no connection (TCP and TLS handshake) within " +
         durationText(bounds_.connect);
}

}  // namespace sn
