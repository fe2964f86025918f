/*
 * Serves the sandbox's HTTP API. The constructor points the test server's token and GET responders
 * at Exchange and Get, and passes both answers through Finish. Exchange issues access tokens, and
 * tokens_ holds the uses each one has left. Get puts every API request through the rate limit,
 * injected failures, routing, authorisation and parameter checks, in that order, before a body is
 * built. mutex_ guards tokens_, failures_left_ and recent_gets_, because the responders run on the
 * server's serving threads.
 */
#include "service.h"

#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>

#include "answers.h"
#include "json_writer.h"
#include "rng.h"

namespace sandbox {
namespace {

using sntest::Answer;
using sntest::RecordedRequest;

// {"error":..., "status":...}; a refused value also names its parameter.
Answer JsonError(int status, std::string_view message, std::string_view parameter = {}) {
  JsonWriter w;
  w.BeginObject().Field("error", message);
  // An error tied to no parameter carries only error and status.
  if (!parameter.empty()) w.Field("parameter", parameter);
  w.Field("status", status).EndObject();
  return Answer{.status = status, .body = std::move(w.Out())};
}

std::string RefreshTokenOf(const std::string& body) {
  simdjson::dom::parser parser;
  std::string_view token;
  // A body that does not parse, or that has no string refreshtoken, gives an empty string.
  if (parser.parse(body)["refreshtoken"].get_string().get(token) != simdjson::SUCCESS) return {};
  return std::string(token);
}

// The bench's corpus of answer shapes is served this way; a file that cannot be read stops the
// start, as a bad port does.
std::string ReadLargeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Reads the whole file, byte for byte, into one string.
  std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) throw std::runtime_error("cannot read " + path);
  if (!file.is_open()) throw std::runtime_error("cannot open " + path);
  return body;
}

}  // namespace

// failures_left_ starts at fail_count. Get only decrements a positive count, so a negative
// fail_count never reaches zero and injects failures for the whole run. token_seed_ comes from
// random_device, so tokens differ between runs.
Service::Service(Options options)
    : options_(std::move(options)),
      parameters_(ParameterTable::FromCommands()),
      failures_left_(options_.fail_count),
      token_seed_(std::random_device{}()),
      server_(options_.port) {
  // A named file takes precedence over generated bytes. The generated body uses the route that
  // matches large_path, so its shape follows that endpoint. When no route matches, it uses a bare
  // request keyed "large".
  if (!options_.large_file.empty()) {
    large_body_ = std::make_shared<const std::string>(ReadLargeFile(options_.large_file));
  } else if (options_.large_bytes > 0) {
    std::optional<ApiRequest> request = router_.Match(options_.large_path, "");
    large_body_ = std::make_shared<const std::string>(
        LargeBody(request.value_or(ApiRequest{.key = "large", .path = options_.large_path}),
                  options_.large_bytes));
  }
  // Because both responders go through Finish, refusals are delayed and logged like any other
  // answer.
  server_.SetTokenResponder(
      [this](const RecordedRequest& request) { return Finish(request, Exchange(request)); });
  server_.SetGetResponder(
      [this](const RecordedRequest& request) { return Finish(request, Get(request)); });
}

Answer Service::Finish(const RecordedRequest& request, Answer answer) const {
  answer.delay = std::chrono::milliseconds(options_.latency_ms);
  if (options_.log) {
    std::fprintf(stderr, "%s %s -> %d (%zu bytes)\n", request.method.c_str(),
                 request.target.c_str(), answer.status,
                 answer.shared_body ? answer.shared_body->size() : answer.body.size());
  }
  return answer;
}

Answer Service::Exchange(const RecordedRequest& request) {
  // The refresh token is checked before the lock is taken, so a bad exchange never waits on other
  // requests.
  if (RefreshTokenOf(request.body) != options_.refresh_token)
    return JsonError(401, "invalid refresh token");
  std::lock_guard lock(mutex_);
  // The seed moves on by the number of tokens already issued, so successive exchanges draw
  // different tokens. The format is "sbx_" followed by 16 and then 8 hex digits: 28 characters
  // plus the terminator, which fits in 40.
  Rng rng(token_seed_ + tokens_.size());
  char token[40];
  std::snprintf(token, sizeof token, "sbx_%016llx%08llx",
                static_cast<unsigned long long>(rng.Next()),
                static_cast<unsigned long long>(rng.Next() & 0xffffffffu));
  // A positive token_uses limits each token to that many GETs. Otherwise the count is -1, which
  // means unlimited, and the answer reports 0 uses.
  tokens_[token] = options_.token_uses > 0 ? options_.token_uses : -1;
  JsonWriter w;
  w.BeginObject()
      .Field("token", token)
      .Field("expires_after_uses", options_.token_uses > 0 ? options_.token_uses : 0);
  w.EndObject();
  return Answer{.body = std::move(w.Out())};
}

std::string Service::Authorise(const RecordedRequest& request) {
  std::string header = request.Header("Authorization");
  if (!header.starts_with("Bearer ")) return "missing bearer token";
  std::lock_guard lock(mutex_);
  // substr(7) drops the "Bearer " prefix.
  auto found = tokens_.find(header.substr(7));
  if (found == tokens_.end()) return "unknown access token";
  if (found->second == 0) return "access token expired";
  // A count of -1 is never decremented, so an unlimited token never reaches 0. With token_uses 2,
  // the count goes 2 to 1 to 0 over two GETs, and the third GET is refused as expired.
  if (found->second > 0) --found->second;
  return {};
}

bool Service::OverRateLimit() {
  if (options_.rate_limit <= 0) return false;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  // Stamps one second old or older leave the front of the window.
  while (!recent_gets_.empty() && now - recent_gets_.front() >= std::chrono::seconds(1)) {
    recent_gets_.pop_front();
  }
  // A refused GET is not recorded. With a limit of 3, a fourth GET within the second gets 429 and
  // does not lengthen the refusal.
  if (static_cast<int>(recent_gets_.size()) >= options_.rate_limit) return true;
  recent_gets_.push_back(now);
  return false;
}

Answer Service::Get(const RecordedRequest& request) {
  // The two sandbox paths skip the rate limit, the failures and the token check.
  if (request.path == "/sandbox/stats") return Stats();
  if (request.path == "/sandbox/endpoints") return Endpoints();
  // The rate limit comes before routing and authorisation, so unknown paths and requests without a
  // token also count against it.
  if (OverRateLimit()) {
    Answer refused = JsonError(429, "over the rate limit of the sandbox");
    refused.headers.emplace_back("Retry-After", "1");
    return refused;
  }
  // A fail_status of 0 turns injection off. Injected failures come before the token check, so they
  // need no valid token.
  if (options_.fail_status != 0) {
    std::lock_guard lock(mutex_);
    if (failures_left_ != 0) {
      if (failures_left_ > 0) --failures_left_;
      return JsonError(options_.fail_status, "failure injected by the sandbox");
    }
  }
  std::optional<ApiRequest> api = router_.Match(request.path, request.query);
  if (!api) return JsonError(404, "no such endpoint: " + request.path);
  // The token is used up here even when the parameter check below then refuses the request.
  if (std::string refusal = Authorise(request); !refusal.empty()) return JsonError(401, refusal);
  if (std::optional<Refusal> refusal = parameters_.Check(*api))
    return JsonError(400, refusal->message, refusal->parameter);
  // Only an exact match with large_path gets the prebuilt body, streamed at pace_bytes_per_second.
  if (large_body_ && request.path == options_.large_path)
    return Answer{
        .body = "", .shared_body = large_body_, .bytes_per_second = options_.pace_bytes_per_second};
  return Answer{.body = AnswerBody(*api)};
}

Answer Service::Stats() const {
  // Only the API's own traffic counts, so a script that reads the figures does not move them.
  std::set<int> connections;
  int gets = 0;
  int exchanges = 0;
  for (const RecordedRequest& request : server_.Requests()) {
    if (!request.path.starts_with("/api/")) continue;
    connections.insert(request.connection);
    (request.method == "POST" ? exchanges : gets) += 1;
  }
  JsonWriter w;
  w.BeginObject()
      .Field("connections", static_cast<int>(connections.size()))
      .Field("requests", gets + exchanges);
  w.Field("gets", gets).Field("token_exchanges", exchanges).EndObject();
  return Answer{.body = std::move(w.Out())};
}

Answer Service::Endpoints() const {
  JsonWriter w;
  w.BeginObject().Key("endpoints").BeginArray();
  // Each route is listed with the path or query parameters the table holds for its key, together
  // with their form and allowed values.
  for (const Router::Route& route : router_.Routes()) {
    w.BeginObject().Field("key", route.key).Field("path", route.path_template);
    w.Key("parameters").BeginArray();
    for (const Parameter& parameter : parameters_.Of(route.key)) {
      w.BeginObject()
          .Field("name", parameter.name)
          .Field("in", parameter.in_path ? "path" : "query");
      w.Field("form", FormName(parameter.form)).Key("allowed").BeginArray();
      for (const std::string& value : parameter.allowed) w.String(value);
      w.EndArray().EndObject();
    }
    w.EndArray().EndObject();
  }
  w.EndArray().EndObject();
  return Answer{.body = std::move(w.Out())};
}

}  // namespace sandbox
