#include "lib/sonaris/attempt_watch.h"

// The kernel's tcp_info, which has the count of bytes received that the C
// library's copy lacks.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstddef>

namespace sn {
namespace {

// The bytes the connection has received, whole lines or not, when the kernel
// says; libcurl counts header bytes only once their line has ended.
std::optional<curl_off_t> connectionBytes(const CurlApi& api, CURL* curl) {
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (api.easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
      socket == CURL_SOCKET_BAD) {
    return std::nullopt;
  }
  tcp_info info{};
  socklen_t length = sizeof info;
  if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
      length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) {
    return std::nullopt;
  }
  return static_cast<curl_off_t>(info.tcpi_bytes_received);
}

std::string durationText(std::chrono::milliseconds duration) {
  const long long ms = duration.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

AttemptWatch::AttemptWatch(const CurlApi& api, CURL* curl, const TimeBounds& bounds)
    : api_(api), curl_(curl), bounds_(bounds) {}

void AttemptWatch::Start() {
  start_ = Clock::now();
  whole_ = bounds_.whole;
  cut_by_wait_ = false;
  if (bounds_.end_by) {
    // At least a millisecond: libcurl takes 0 for no bound at all.
    const auto left =
        std::max(std::chrono::ceil<std::chrono::milliseconds>(*bounds_.end_by - start_),
                 std::chrono::milliseconds(1));
    if (whole_.count() == 0 || left < whole_) {
      whole_ = left;
      cut_by_wait_ = true;
    }
  }
  api_.easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(bounds_.connect.count()));
  api_.easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(whole_.count()));
  api_.easy_setopt(curl_, CURLOPT_PREREQFUNCTION, &AttemptWatch::OnConnected);
  api_.easy_setopt(curl_, CURLOPT_PREREQDATA, this);
  api_.easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &AttemptWatch::OnProgress);
  api_.easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
  api_.easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  span_start_.reset();
  span_base_ = 0;
  stalled_ = false;
  last_requested_.clear();
}

// Called with a connection ready (new or reused), before each request of the
// attempt goes out, redirects included.
int AttemptWatch::OnConnected(void* self, char*, char*, int, int) {
  auto& watch = *static_cast<AttemptWatch*>(self);
  watch.span_start_ = Clock::now();
  watch.span_base_ = -1;  // taken at the next progress call
  char* url = nullptr;
  if (watch.api_.easy_getinfo(watch.curl_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
    watch.last_requested_ = url;
  }
  return CURL_PREREQFUNC_OK;
}

// libcurl calls this at least once a second while an attempt runs, also when
// nothing arrives. Every byte counts, those of headers (a line under way too)
// as well as those of the body, so that a server slow to send its headers is
// measured as one slow to send its body.
int AttemptWatch::OnProgress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  auto& watch = *static_cast<AttemptWatch*>(self);
  if (!watch.span_start_) return 0;
  // Bytes are counted only where a span begins or ends, which spares a system
  // call on each of the many calls in between.
  const Clock::time_point now = Clock::now();
  if (watch.span_base_ >= 0 && now - *watch.span_start_ < watch.bounds_.stall) return 0;
  curl_off_t counted = 0;
  if (const std::optional<curl_off_t> bytes = connectionBytes(watch.api_, watch.curl_)) {
    counted = *bytes;
  } else {
    long header_bytes = 0;
    watch.api_.easy_getinfo(watch.curl_, CURLINFO_HEADER_SIZE, &header_bytes);
    counted = received + header_bytes;
  }
  if (watch.span_base_ < 0) {  // the first call since the connection was ready
    watch.span_base_ = counted;
    return 0;
  }
  // A count that went back belongs to a new connection or a redirect: it starts anew.
  if (counted < watch.span_base_ || counted - watch.span_base_ >= watch.bounds_.stall_bytes) {
    watch.span_start_ = now;
    watch.span_base_ = counted;
    return 0;
  }
  watch.stalled_ = true;
  return 1;  // libcurl ends the attempt with CURLE_ABORTED_BY_CALLBACK
}

std::optional<std::string> AttemptWatch::EndedBy(CURLcode result) const {
  if (result == CURLE_ABORTED_BY_CALLBACK && stalled_) {
    return "the stall bound: less than " + std::to_string(bounds_.stall_bytes) +
           " bytes received in " + durationText(bounds_.stall);
  }
  if (result != CURLE_OPERATION_TIMEDOUT) return std::nullopt;
  // libcurl counts in whole milliseconds and may end an attempt a little
  // before its bound has passed on this clock, so the bound that ended it is
  // the one nearer to the time the attempt took.
  if (whole_.count() > 0) {
    const Clock::duration took = Clock::now() - start_;
    const auto off = [&](Clock::duration bound) {
      return took > bound ? took - bound : bound - took;
    };
    if (off(whole_) <= off(bounds_.connect)) {
      if (cut_by_wait_) {
        return "timeout_ms: the run's bound passed, part of it spent waiting for another run's "
               "token exchange";
      }
      return "timeout_ms: not done within " + durationText(whole_);
    }
  }
  return "the connect bound: no connection (TCP and TLS handshake) within " +
         durationText(bounds_.connect);
}

}  // namespace sn
