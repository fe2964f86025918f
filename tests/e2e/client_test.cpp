// The API client seen from outside, part one: the token exchange, the retries and the
// debug lines, through sn genres get against a local server.
#include <string>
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

class ExchangeBodyTest : public SnTest, public ::testing::WithParamInterface<ExchangeBodyCase> {};

TEST_P(ExchangeBodyTest, SendsTheRefreshTokenAsACompactJsonText) {
  UseServer({.refresh_token = GetParam().refresh_token, .access_token = ""});
  ASSERT_TRUE(ExitedWith(Sn({"genres", "get", "--id=7"}), 0));
  ASSERT_EQ(server.TokenRequests().size(), 1u);
  EXPECT_EQ(server.TokenRequests()[0].body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, ExchangeBodyTest,
    ::testing::Values(ExchangeBodyCase{"Plain", "abc-123", R"({"refreshtoken":"abc-123"})"},
                      ExchangeBodyCase{"QuoteAndBackslash", R"(a"b\c)", R"({"refreshtoken":"a\"b\\c"})"},
                      ExchangeBodyCase{"Tab", "a\tb", R"({"refreshtoken":"a\tb"})"},
                      ExchangeBodyCase{"NonAscii", "caf\xc3\xa9", "{\"refreshtoken\":\"caf\xc3\xa9\"}"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, WithoutARefreshTokenReportsItAndExchangesAllTheSame) {
  UseServer({.refresh_token = "", .access_token = ""});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_TRUE(Contains(r.out, "ERROR: RefreshToken is not set in config file or provided as a flag. "
                              "Please set one.\n"))
      << r;
  ASSERT_EQ(server.TokenRequests().size(), 1u);
  EXPECT_EQ(server.TokenRequests()[0].body, R"({"refreshtoken":""})");
}

struct TokenAnswerCase {
  const char* name;
  std::string answer;
  std::string authorization;  // of the GET that follows
};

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
                      TokenAnswerCase{"RepeatedMemberCountsLast", R"({"token":"a","token":"b"})", "Bearer b"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, AnExchangeAnswerThatIsNotAnObjectIsFatal) {
  UseServer({.access_token = ""});
  server.QueueToken({.status = 502, .body = "<html>bad gateway</html>", .content_type = "text/html"});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, "")) << r;
  EXPECT_TRUE(server.GetRequests().empty());
}

struct RetryCase {
  const char* name;
  std::vector<int> statuses;  // of the GETs, in order
  int retries_max;
  std::size_t exchanges;
  int exit_code;
};

class RetryTest : public SnTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, RetriesWithAFreshTokenWhileTheStatusIsNot200) {
  const RetryCase& c = GetParam();
  UseServer({.retries_max = c.retries_max});
  for (const int status : c.statuses) {
    server.QueueGet({.status = status, .body = status == 204 ? "" : R"({"status":)" + std::to_string(status) + "}"});
  }
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, c.exit_code));
  const std::string last = std::to_string(c.statuses.back());
  EXPECT_EQ(r.out, "{\n  \"status\": " + last + "\n}\n");
  EXPECT_EQ(r.err, "");

  const auto gets = server.GetRequests();
  ASSERT_EQ(gets.size(), c.statuses.size());
  EXPECT_EQ(server.TokenRequests().size(), c.exchanges);
  for (std::size_t i = 0; i < gets.size(); ++i) {
    EXPECT_EQ(gets[i].Header("Authorization"), "Bearer access-" + std::to_string(i)) << gets[i];
  }
  EXPECT_EQ(server.ConnectionCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RetryTest,
                         ::testing::Values(RetryCase{"UnauthorizedThenOk", {401, 200}, 3, 1, 0},
                                           RetryCase{"PersistentFailure", {500, 500, 500, 500}, 3, 3, 1},
                                           RetryCase{"NoContentIsRetried", {204, 200}, 3, 1, 0},
                                           RetryCase{"CreatedIsRetried", {201, 200}, 3, 1, 0},
                                           RetryCase{"NoRetriesConfigured", {503}, 0, 0, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, DebugAndVerboseLinesShowTokensShortened) {
  const std::string refresh = "refresh-0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string digits = "0123456789012345678901234567890123456789012345678901234567890123456789";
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
  const std::string expected = exchange + "first-access-0123456...4567890123456789-one\n\n" +
                               "HTTP GET " + url + "\n" +
                               "Request Headers:\n"
                               "↳ Authorization: Bearer first-access-0123456...4567890123456789-one\n\n"
                               "HTTP response code: 401 401 Unauthorized\n" +
                               exchange + "second-access-012345...4567890123456789-two\n\n" +
                               "HTTP GET " + url + "\n" +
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
  for (const std::string& token : {refresh, first, second}) EXPECT_FALSE(Contains(r.out, token)) << token;
}

}  // namespace
}  // namespace sntest
