// The HTTP requests of the API client, behind an interface so that the retry
// loop and the token exchange can run against a scripted transport in tests.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "lib/sonaris/attempt_watch.h"
#include "lib/sonaris/ca_environment.h"

namespace sn {

struct HttpResponse {
  long status = 0;
  std::string status_text;                                   // "401 Unauthorized"
  std::vector<std::pair<std::string, std::string>> headers;  // arrival order
  // The body, or why it could not be read whole once the status line and
  // headers above had arrived (they still stand).
  Result<std::string> body = std::string();
};

// Sees the answers to a request while they arrive, for work on a body that
// can begin before its last byte.
class BodyWatcher {
 public:
  // An answer begins (a redirect or an interim answer is followed by another).
  virtual void Started(long status) = 0;
  // More of the answer's body is in; body holds all of it so far and may
  // have moved since the last call.
  virtual void Arrived(const std::string& body) = 0;

 protected:
  ~BodyWatcher() = default;
};

struct HttpRequest {
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::optional<std::string> body;   // a POST when present, else a GET
  BodyWatcher* watcher = nullptr;
};

// The most of a decoded answer body that is read; an answer that goes on
// (a compression bomb, an endless chunked stream) has an Error for its body.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{256} << 20;

class Transport {
 public:
  virtual ~Transport() = default;
  // Sends request and reads the answer whole. An Error when no answer arrived
  // (connection, name lookup, TLS, redirects and the like).
  [[nodiscard]] virtual Result<HttpResponse> Send(const HttpRequest& request) = 0;
};

// What the run sets for every request: how long an attempt may take, and
// which certificate authorities it trusts.
struct TransportOptions {
  TimeBounds bounds;
  CaTrust cas;
};

// libcurl, with one handle for the whole run so that the token exchange, the
// GET and its retries go out on the connection that is already open.
// libcurl is started on the first request only, so help and error paths never
// start it. A GET follows redirects over http and https (custom headers such
// as Authorization only within the first origin), from an https origin over
// https only; a POST follows none. An attempt that a bound ends is an Error
// that names the bound.
class CurlTransport final : public Transport {
 public:
  explicit CurlTransport(TransportOptions options = {}, std::size_t max_body = kMaxBodyBytes);
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  [[nodiscard]] Result<HttpResponse> Send(const HttpRequest& request) override;

  // Until reset, every attempt ends by end_by at the latest, within its own
  // bounds: the rest of a bound that began before the attempt.
  void EndAttemptsBy(std::optional<std::chrono::steady_clock::time_point> end_by) {
    options_.bounds.end_by = end_by;
  }

 private:
  struct Session;
  std::unique_ptr<Session> session_;
  TransportOptions options_;
  std::size_t max_body_;
};

// Whether url can be requested; the Error holds the URL parser's complaint.
[[nodiscard]] Status CheckUrl(const std::string& url);

// The standard reason phrase of a status code, "" for an unknown one.
std::string_view ReasonPhrase(long status);

// The first value of the header called name (any case), if the answer has one.
std::optional<std::string_view> FindHeader(const HttpResponse& response, std::string_view name);

}  // namespace sn
