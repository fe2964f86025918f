// The API client run in-process: a scripted transport that records what it is
// asked to send, and a fixture holding one client context around it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/sonaris/client.h"
#include "lib/sonaris/http.h"

namespace sn {

inline const std::string kOkOutput = "{\n  \"ok\": true\n}\n";
inline const std::string kOrigin = "http://api.test";
inline const std::string kGetUrl = kOrigin + "/api/genres/7";
inline const std::string kTokenUrl = kOrigin + "/api/token";

inline HttpResponse Answer(long status, std::string body = R"({"ok":true})",
                           std::vector<std::pair<std::string, std::string>> headers = {}) {
  std::string text = std::to_string(status);
  if (!ReasonPhrase(status).empty()) text.append(" ").append(ReasonPhrase(status));
  return {.status = status,
          .status_text = text,
          .headers = std::move(headers),
          .body = std::move(body)};
}

class FakeTransport final : public Transport {
 public:
  // One answer per request, in order. Once a queue is empty, a GET is answered
  // 200 {"ok":true} and an exchange 200 {"token":"access-N"}, N counting from 1.
  std::deque<Result<HttpResponse>> gets;
  std::deque<Result<HttpResponse>> exchanges;
  std::vector<HttpRequest> sent;

  Result<HttpResponse> Send(const HttpRequest& request) override {
    sent.push_back(request);
    auto& queue = request.body ? exchanges : gets;
    if (!queue.empty()) {
      Result<HttpResponse> next = std::move(queue.front());
      queue.pop_front();
      return next;
    }
    if (request.body)
      return Answer(200, R"({"token":"access-)" + std::to_string(++issued_) + "\"}");
    return Answer(200);
  }

  // The Authorization header of each GET, in order.
  std::vector<std::string> Authorizations() const {
    std::vector<std::string> out;
    for (const HttpRequest& request : sent) {
      if (!request.body) out.push_back(request.headers.at(0));
    }
    return out;
  }
  std::size_t ExchangeCount() const {
    std::size_t count = 0;
    for (const HttpRequest& request : sent) count += request.body ? 1 : 0;
    return count;
  }

 private:
  int issued_ = 0;
};

class ClientTest : public ::testing::Test {
 protected:
  Status Get(const QueryMap& query = {}) { return APIGetRequest(ctx, "/api/genres/7", query); }

  ApiSettings api{.ApiHost = kOrigin, .RefreshToken = "refresh", .AccessToken = "held"};
  std::ostringstream out;
  FakeTransport transport;
  std::vector<std::string> logs;
  std::vector<std::string> saved;
  Result<bool> save_result = true;
  std::vector<long long> sleeps_ms;
  std::chrono::system_clock::time_point clock =
      std::chrono::sys_days(std::chrono::year(2024) / 1 / 31) + std::chrono::hours(12);
  ClientContext ctx{
      .api = api,
      .retries_max = 3,
      .retries_delay_ms = 500,
      .out = out,
      .log = [this](std::string_view line) { logs.emplace_back(line); },
      .save_access_token =
          [this](const std::string& token) {
            saved.push_back(token);
            return save_result;
          },
      .config_path = "/home/u/.sonaris",
      .transport = transport,
      .sleep = [this](std::chrono::milliseconds pause) { sleeps_ms.push_back(pause.count()); },
      .now = [this] { return clock; },
  };
};

}  // namespace sn
