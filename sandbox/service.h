// The sandbox service: the scripted test server answering as Sonaris would, refusing the
// values an endpoint does not take, with access tokens that wear out and failures, delays
// and large answers on demand.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "options.h"
#include "parameters.h"
#include "routes.h"
#include "test_server.h"

namespace sandbox {

class Service {
 public:
  // Listens at once; throws std::runtime_error when the port cannot be bound.
  explicit Service(Options options);

  std::string Origin() const { return server_.Origin(); }

 private:
  sntest::Answer Get(const sntest::RecordedRequest& request);
  sntest::Answer Exchange(const sntest::RecordedRequest& request);
  sntest::Answer Stats() const;
  sntest::Answer Endpoints() const;
  // Empty when the bearer token may be used (and uses it up by one); otherwise the reason.
  std::string Authorise(const sntest::RecordedRequest& request);
  sntest::Answer Finish(const sntest::RecordedRequest& request, sntest::Answer answer) const;

  // Whether a GET now is over the rate limit; counts it when it is not.
  bool OverRateLimit();

  const Options options_;
  const Router router_;
  const ParameterTable parameters_;
  std::shared_ptr<const std::string> large_body_;  // served without a copy

  std::mutex mutex_;
  std::map<std::string, int> tokens_;  // access token -> uses left; -1: unlimited
  int failures_left_;
  std::uint64_t token_seed_;
  std::deque<std::chrono::steady_clock::time_point> recent_gets_;  // within the last second

  // Last, so its serving threads stop before the state above goes away.
  sntest::TestServer server_;
};

}  // namespace sandbox
