// The API client seen from outside, part one: the token exchange, the retries, the
// debug lines and the lines that say why a run failed, against a local server.
#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

using ClientTest = SnTest;

TEST_F(ClientTest, ExchangesTheRefreshTokenWhenNoneIsHeldAndSavesIt) {
  UseServer({.access_token = ""});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);

  const auto exchanges = server.TokenRequests();
  ASSERT_EQ(exchanges.size(), 1u);
  EXPECT_EQ(exchanges[0].method, "POST");
  EXPECT_EQ(exchanges[0].body, R"({"refreshtoken":"refresh-test"})");
  EXPECT_EQ(exchanges[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(exchanges[0].HeaderCount("Authorization"), 0u);

  const auto gets = server.GetRequests();
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].target, "/api/genres/7");
  EXPECT_EQ(gets[0].Header("Authorization"), "Bearer access-1");
  EXPECT_TRUE(gets[0].Header("User-Agent").starts_with("sn/")) << gets[0];
  EXPECT_TRUE(Contains(sn.ReadConfig(), "access-1")) << sn.ReadConfig();
  EXPECT_EQ(server.ConnectionCount(), 1);
}

TEST_F(ClientTest, UsesTheStoredAccessTokenWithoutAnExchange) {
  UseServer({.access_token = "stored-token"});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_TRUE(server.TokenRequests().empty());
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0].Header("Authorization"), "Bearer stored-token");
}

struct ExchangeBodyCase {
  const char* name;
  std::string refresh_token;
  std::string body;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const ExchangeBodyCase& c, std::ostream* os) { *os << c.name; }

class ExchangeBodyTest : public SnTest, public ::testing::WithParamInterface<ExchangeBodyCase> {};

TEST_P(ExchangeBodyTest, SendsTheRefreshTokenAsACompactJsonText) {
  UseServer({.refresh_token = GetParam().refresh_token, .access_token = ""});
  ASSERT_TRUE(ExitedWith(Sn({"genres", "get", "--id=7"}), 0));
  ASSERT_EQ(server.TokenRequests().size(), 1u);
  EXPECT_EQ(server.TokenRequests()[0].body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, ExchangeBodyTest,
    ::testing::Values(
        ExchangeBodyCase{"Plain", "abc-123", R"({"refreshtoken":"abc-123"})"},
        ExchangeBodyCase{"QuoteAndBackslash", R"(a"b\c)", R"({"refreshtoken":"a\"b\\c"})"},
        ExchangeBodyCase{"Tab", "a\tb", R"({"refreshtoken":"a\tb"})"},
        ExchangeBodyCase{"NonAscii", "caf\xc3\xa9", "{\"refreshtoken\":\"caf\xc3\xa9\"}"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, WithoutARefreshTokenReportsItAndExchangesAllTheSame) {
  UseServer({.refresh_token = "", .access_token = ""});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0));
  // Standard output is a pipe: the missing token is said on standard error.
  EXPECT_TRUE(Contains(r.err,
                       "ERROR: RefreshToken is not set in config file or provided as a flag. "
                       "Please set one.\n"))
      << r;
  EXPECT_FALSE(Contains(r.out, "ERROR")) << r;
  ASSERT_EQ(server.TokenRequests().size(), 1u);
  EXPECT_EQ(server.TokenRequests()[0].body, R"({"refreshtoken":""})");
}

struct TokenAnswerCase {
  const char* name;
  std::string answer;
  std::string authorization;  // of the GET that follows
};

void PrintTo(const TokenAnswerCase& c, std::ostream* os) { *os << c.name; }

class TokenAnswerTest : public SnTest, public ::testing::WithParamInterface<TokenAnswerCase> {};

TEST_P(TokenAnswerTest, TakesTheTokenOnlyWhenItIsAText) {
  UseServer({.access_token = ""});
  server.QueueToken({.body = GetParam().answer});
  ASSERT_TRUE(ExitedWith(Sn({"genres", "get", "--id=7"}), 0));
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0].Header("Authorization"), GetParam().authorization);
}

// A GET with no token still carries "Bearer " (the server trims the blank).
INSTANTIATE_TEST_SUITE_P(
    Answers, TokenAnswerTest,
    ::testing::Values(TokenAnswerCase{"Text", R"({"token":"fresh","other":1})", "Bearer fresh"},
                      TokenAnswerCase{"EmptyTextIsAText", R"({"token":""})", "Bearer"},
                      TokenAnswerCase{"Number", R"({"token":5})", "Bearer"},
                      TokenAnswerCase{"Missing", R"({"access":"x"})", "Bearer"},
                      TokenAnswerCase{"Null", "null", "Bearer"},
                      TokenAnswerCase{"RepeatedMemberCountsLast", R"({"token":"a","token":"b"})",
                                      "Bearer b"}),
    [](const auto& info) { return info.param.name; });

// An answer that is no JSON is fatal: a 200 with the decoder's message, any
// other status named by that status, which says more than the decoder could.
TEST_F(ClientTest, AnExchangeAnswerThatIsNotAnObjectIsFatal) {
  UseServer({.access_token = ""});
  const std::string url = server.Origin() + "/api/token";
  for (const int status : {200, 502}) {
    server.QueueToken(
        {.status = status, .body = "<html>bad gateway</html>", .content_type = "text/html"});
    const RunResult r = Sn({"genres", "get", "--id=7"});
    EXPECT_TRUE(ExitedWith(r, 1));
    const std::vector<std::string> lines = LogMessages(r.err);
    if (status == 200) {
      ASSERT_EQ(lines.size(), 2u) << r;  // the exchange named, then the decoder's message
      EXPECT_EQ(lines[0], "Could not decode the answer of the token exchange: POST " + url);
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{"Token exchange failed with HTTP 502 Bad Gateway: "
                                                "POST " +
                                                url});
    }
  }
  EXPECT_TRUE(server.GetRequests().empty());
}

struct RetryCase {
  const char* name;
  std::vector<int> statuses;  // of the GETs, in order
  int retries_max;
  std::size_t exchanges;
  std::string failure;  // the status and retries of the failure line; empty for success
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class RetryRunTest : public SnTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryRunTest, RetriesWithAFreshTokenWhileTheStatusIsNot200) {
  const RetryCase& c = GetParam();
  UseServer({.retries_max = c.retries_max});
  for (const int status : c.statuses) {
    server.QueueGet({.status = status,
                     .body = status == 204 ? "" : R"({"status":)" + std::to_string(status) + "}"});
  }
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, c.failure.empty() ? 0 : 1));
  const std::string last = std::to_string(c.statuses.back());
  EXPECT_EQ(r.out, "{\n  \"status\": " + last + "\n}\n");
  if (c.failure.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(LogMessages(r.err),
              std::vector<std::string>{"Request failed with HTTP " + c.failure + ": GET " +
                                       server.Origin() + "/api/genres/7"});
  }

  const auto gets = server.GetRequests();
  ASSERT_EQ(gets.size(), c.statuses.size());
  EXPECT_EQ(server.TokenRequests().size(), c.exchanges);
  for (std::size_t i = 0; i < gets.size(); ++i) {
    EXPECT_EQ(gets[i].Header("Authorization"), "Bearer access-" + std::to_string(i)) << gets[i];
  }
  EXPECT_EQ(server.ConnectionCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RetryRunTest,
    ::testing::Values(
        RetryCase{"UnauthorizedThenOk", {401, 200}, 3, 1, ""},
        RetryCase{"PersistentFailure",
                  {500, 500, 500, 500},
                  3,
                  3,
                  "500 Internal Server Error after 3 retries"},
        RetryCase{"OneRetry", {502, 502}, 1, 1, "502 Bad Gateway after 1 retry"},
        RetryCase{"NoContentIsRetried", {204, 200}, 3, 1, ""},
        RetryCase{"CreatedIsRetried", {201, 200}, 3, 1, ""},
        RetryCase{"NoRetriesConfigured", {503}, 0, 0, "503 Service Unavailable after 0 retries"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, DebugAndVerboseLinesShowTokensShortened) {
  const std::string refresh = "refresh-0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string digits =
      "0123456789012345678901234567890123456789012345678901234567890123456789";
  const std::string first = "first-access-" + digits + "-one";
  const std::string second = "second-access-" + digits + "-two";
  UseServer({.refresh_token = refresh, .access_token = ""});
  server.QueueToken({.body = R"({"token":")" + first + R"("})"});
  server.QueueToken({.body = R"({"token":")" + second + R"("})"});
  server.QueueGet({.status = 401, .body = "{}"});
  server.QueueGet({.headers = {{"X-Trace", "abc"}}});

  const RunResult r = Sn({"genres", "get", "--id=7", "--debug", "--verbose"});
  ASSERT_TRUE(ExitedWith(r, 0));
  const std::string url = server.Origin() + "/api/genres/7";
  const std::string exchange =
      "↳ Using RefreshToken: refresh-012...pqrstuvwxyz\n"
      "↳ Fetching new access token\n"
      "↳ Saved new access token to config: ";
  const std::string expected =
      exchange + "first-access-0123456...4567890123456789-one\n\n" + "HTTP GET " + url + "\n" +
      "Request Headers:\n"
      "↳ Authorization: Bearer first-access-0123456...4567890123456789-one\n\n"
      "HTTP response code: 401 401 Unauthorized\n" +
      exchange + "second-access-012345...4567890123456789-two\n\n" + "HTTP GET " + url + "\n" +
      "Request Headers:\n"
      "↳ Authorization: Bearer second-access-012345...4567890123456789-two\n\n"
      "HTTP response code (retry 1): 200 (200 OK)\n\n"
      "Response Headers:\n";
  const std::size_t start = r.out.find("↳ Using RefreshToken:");
  ASSERT_NE(start, std::string::npos) << r;
  EXPECT_EQ(r.out.substr(start, expected.size()), expected);

  const std::string headers = r.out.substr(start + expected.size());
  EXPECT_TRUE(Contains(headers, "↳ X-Trace: abc\n")) << headers;
  EXPECT_TRUE(Contains(headers, "↳ Content-Type: application/json\n")) << headers;
  EXPECT_TRUE(headers.ends_with("\n\n" + kOkOutput)) << headers;
  for (const std::string& token : {refresh, first, second})
    EXPECT_FALSE(Contains(r.out, token)) << token;
}

// A failed run says on standard error which request failed and how, whether
// or not the answer could be shown.
struct FailedAnswerCase {
  const char* name;
  Answer answer;
  std::string out;
  std::string failure;     // the status part of the first line
  std::string then_start;  // the start of a second line, if one follows
};

void PrintTo(const FailedAnswerCase& c, std::ostream* os) { *os << c.name; }

class FailedAnswerTest : public SnTest, public ::testing::WithParamInterface<FailedAnswerCase> {};

TEST_P(FailedAnswerTest, NamesTheRequestAfterTheAnswer) {
  const FailedAnswerCase& c = GetParam();
  UseServer();
  server.SetGetFallback(c.answer);
  const RunResult r = Sn({"search", "hip hop", "--limit=5"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, c.out);
  const std::vector<std::string> messages = LogMessages(r.err);
  ASSERT_EQ(messages.size(), c.then_start.empty() ? 1u : 2u) << r;
  EXPECT_EQ(messages[0], "Request failed with HTTP " + c.failure + " after 3 retries: GET " +
                             server.Origin() + "/api/search?limit=5&q=hip+hop");
  if (!c.then_start.empty()) {
    EXPECT_TRUE(messages[1].starts_with(c.then_start)) << r;
  }
  EXPECT_EQ(server.GetRequests().size(), 4u);
  EXPECT_EQ(server.TokenRequests().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FailedAnswerTest,
    ::testing::Values(FailedAnswerCase{"NotFound",
                                       {.status = 404, .body = R"({"error":"no such thing"})"},
                                       "{\n  \"error\": \"no such thing\"\n}\n",
                                       "404 Not Found",
                                       ""},
                      FailedAnswerCase{"BadGatewayPage",
                                       {.status = 502,
                                        .body = "<html><body>Bad gateway</body></html>",
                                        .content_type = "text/html"},
                                       "",
                                       "502 Bad Gateway",
                                       "Error decoding JSON: "}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, AWrongRefreshTokenIsNamedAfterTheFailedRequest) {
  UseServer();
  const std::string config = sn.ReadConfig();
  server.SetTokenFallback({.status = 401, .body = R"({"error":"invalid refresh token"})"});
  server.SetGetFallback({.status = 401, .body = R"({"error":"unauthorized"})"});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "{\n  \"error\": \"unauthorized\"\n}\n");
  EXPECT_EQ(
      LogMessages(r.err),
      (std::vector<std::string>{"Request failed with HTTP 401 Unauthorized after 3 retries: GET " +
                                    server.Origin() + "/api/genres/7",
                                "Token exchange failed with HTTP 401 Unauthorized: POST " +
                                    server.Origin() + "/api/token; check refresh_token in " +
                                    sn.ConfigPath().string() + " or --refresh_token"}));
  EXPECT_EQ(server.TokenRequests().size(), 3u);
  for (const auto& get : server.GetRequests())
    EXPECT_EQ(get.Header("Authorization"), "Bearer access-0");
  EXPECT_EQ(sn.ReadConfig(), config);

  // Under --debug each refused exchange shows its status.
  const RunResult debug = Sn({"genres", "get", "--id=7", "--debug"});
  const std::string shown =
      "↳ Fetching new access token\n↳ Token exchange answered HTTP 401 Unauthorized\n";
  std::size_t count = 0;
  for (auto at = debug.out.find(shown); at != std::string::npos; at = debug.out.find(shown, at + 1))
    ++count;
  EXPECT_EQ(count, 3u) << debug;
}

using SystemTime = std::chrono::system_clock::time_point;

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::string HttpDate(SystemTime when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

struct RetryAfterCase {
  const char* name;
  // The Retry-After value to send with a 429 answered at the given time, and
  // the earliest time the retry may arrive.
  std::function<std::pair<std::string, SystemTime>(SystemTime)> ask;
};

void PrintTo(const RetryAfterCase& c, std::ostream* os) { *os << c.name; }

class RetryAfterTest : public SnTest, public ::testing::WithParamInterface<RetryAfterCase> {};

// Arrival times are taken by the server; the bounds leave room for a slow machine.
TEST_P(RetryAfterTest, TheRetryWaitsAsAsked) {
  UseServer();
  std::mutex mutex;
  std::vector<SystemTime> arrivals;
  SystemTime not_before;
  server.SetGetResponder([&](const RecordedRequest&) {
    const std::lock_guard lock(mutex);
    arrivals.push_back(std::chrono::system_clock::now());
    if (arrivals.size() > 1) return Answer{};
    const auto [value, earliest] = GetParam().ask(arrivals[0]);
    not_before = earliest;
    return Answer{.status = 429, .body = "{}", .headers = {{"Retry-After", value}}};
  });
  const RunResult r = Sn({"genres", "get", "--id=7", "--debug"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_TRUE(r.out.ends_with(kOkOutput)) << r;
  EXPECT_TRUE(Contains(r.out, " before retry 1, as Retry-After asks\n")) << r;
  const std::lock_guard lock(mutex);
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_GE(arrivals[1], not_before);
  EXPECT_LT(arrivals[1] - arrivals[0], std::chrono::seconds(30));
  EXPECT_EQ(server.TokenRequests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RetryAfterTest,
    ::testing::Values(
        RetryAfterCase{"Seconds",
                       [](SystemTime now) {
                         return std::pair{std::string("2"), now + std::chrono::seconds(2)};
                       }},
        RetryAfterCase{"HttpDate",
                       [](SystemTime now) {
                         const auto date = std::chrono::floor<std::chrono::seconds>(now) +
                                           std::chrono::seconds(3);
                         return std::pair{HttpDate(date), SystemTime(date)};
                       }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, ARetryAfterOfAnHourEndsTheRetries) {
  UseServer();
  server.QueueGet(
      {.status = 429, .body = R"({"error":"slow down"})", .headers = {{"Retry-After", "3600"}}});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "{\n  \"error\": \"slow down\"\n}\n");
  EXPECT_EQ(LogMessages(r.err),
            std::vector<std::string>{"Request failed with HTTP 429 Too Many Requests after 0 "
                                     "retries: GET " +
                                     server.Origin() + "/api/genres/7"});
  EXPECT_EQ(server.GetRequests().size(), 1u);
  EXPECT_TRUE(server.TokenRequests().empty());
}

}  // namespace
}  // namespace sntest
