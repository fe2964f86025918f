// The token exchange seen from the client: what it sends and keeps, tokens
// that cannot travel, a refused refresh token, and the failures that end a run.
#include <optional>
#include <string>
#include <vector>

#include "lib/sonaris/token.h"
#include "unit/lib/sonaris/fake_transport.h"

namespace sn {
namespace {

TEST_F(ClientTest, ExchangesWhenNoTokenIsHeldAndShowsTokensShortened) {
  api.AccessToken = "";
  ctx.debug = ctx.verbose = true;
  ASSERT_TRUE(Get());
  EXPECT_EQ(out.str(),
            "↳ Using RefreshToken: re...sh\n"
            "↳ Fetching new access token\n"
            "↳ Saved new access token to config: ac...-1\n\n"
            "HTTP GET " +
                kGetUrl +
                "\n"
                "Request Headers:\n"
                "↳ Authorization: Bearer ac...-1\n\n"
                "Response Headers:\n\n" +
                kOkOutput);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(transport.sent[0].url, kTokenUrl);
  EXPECT_EQ(transport.sent[0].body, R"({"refreshtoken":"refresh"})");
  EXPECT_EQ(transport.sent[0].headers, std::vector<std::string>{"Content-Type: application/json"});
  EXPECT_EQ(transport.Authorizations(), std::vector<std::string>{"Authorization: Bearer access-1"});
  EXPECT_EQ(saved, std::vector<std::string>{"access-1"});
  EXPECT_EQ(api.AccessToken, "access-1");
}

TEST_F(ClientTest, SaysTheTokenWasSavedOnlyWhenItWasWritten) {
  api.AccessToken = "";
  ctx.debug = true;
  for (const Result<bool>& result :
       {Result<bool>(true), Result<bool>(false), Result<bool>(Error{"full"})}) {
    out.str("");
    api.AccessToken = "";
    save_result = result;
    ASSERT_TRUE(Get());
    const bool said = out.str().find("↳ Saved new access token") != std::string::npos;
    EXPECT_EQ(said, result.ok() && *result) << out.str();
    EXPECT_EQ(transport.Authorizations().back(), "Authorization: Bearer " + api.AccessToken);
    EXPECT_FALSE(api.AccessToken.empty());
  }
}

struct HostileCase {
  const char* name;
  std::string token;  // as held
  std::string json;   // as the exchange answers it
  std::string reason;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileTokenTest : public ClientTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileTokenTest, ATokenFromTheServiceIsNeitherSavedNorSent) {
  api.AccessToken = "";
  transport.exchanges.push_back(Answer(200, R"({"token":")" + GetParam().json + "\"}"));
  ASSERT_TRUE(Get());
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(api.AccessToken, "");
  EXPECT_EQ(transport.Authorizations(), std::vector<std::string>{"Authorization: Bearer "});
  EXPECT_EQ(logs, std::vector<std::string>{"Refused the access token from the service: " +
                                           GetParam().reason});
  EXPECT_EQ(out.str(), kOkOutput);
}

TEST_P(HostileTokenTest, AStoredTokenThatCannotBeSentCountsAsNone) {
  api.AccessToken = GetParam().token;
  ASSERT_TRUE(Get());
  EXPECT_EQ(transport.ExchangeCount(), 1u);
  EXPECT_EQ(transport.Authorizations(), std::vector<std::string>{"Authorization: Bearer access-1"});
  EXPECT_EQ(saved, std::vector<std::string>{"access-1"});
}

const std::string kLong(kMaxTokenBytes + 1, 'a');

INSTANTIATE_TEST_SUITE_P(
    Tokens, HostileTokenTest,
    ::testing::Values(
        HostileCase{"HeaderInjection", "abc\r\nX-Injected: yes", R"(abc\r\nX-Injected: yes)",
                    "it contains the control character U+000D"},
        HostileCase{"LineFeed", "abc\ndef", R"(abc\ndef)",
                    "it contains the control character U+000A"},
        HostileCase{"Nul", std::string("abc\0def", 7), R"(abc\u0000def)",
                    "it contains the control character U+0000"},
        HostileCase{"Escape", "a\x1b[2Jb", R"(a\u001b[2Jb)",
                    "it contains the control character U+001B"},
        HostileCase{"Delete", "a\x7f", "a\x7f", "it contains the control character U+007F"},
        HostileCase{"NextLine",
                    "a\xc2\x85"
                    "b",
                    R"(a\u0085b)", "it contains the control character U+0085"},
        HostileCase{"TooLong", kLong, kLong, "it is longer than 65536 bytes"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, ATokenOfTheLongestLengthIsTaken) {
  api.AccessToken = "";
  const std::string longest(kMaxTokenBytes, 'a');
  transport.exchanges.push_back(Answer(200, R"({"token":")" + longest + "\"}"));
  ASSERT_TRUE(Get());
  EXPECT_EQ(saved, std::vector<std::string>{longest});
  EXPECT_TRUE(logs.empty());
}

TEST_F(ClientTest, ARefusedRefreshTokenIsNamedAfterTheFailedRequest) {
  ctx.debug = true;
  for (int i = 0; i < 4; ++i) {
    transport.gets.push_back(Answer(401));
    transport.exchanges.push_back(Answer(401, R"({"error":"invalid refresh token"})"));
  }
  const Status status = Get();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message,
            "Request failed with HTTP 401 Unauthorized after 3 retries: GET " + kGetUrl + "\n" +
                "Token exchange failed with HTTP 401 Unauthorized: POST " + kTokenUrl +
                "; check refresh_token in /home/u/.sonaris or --refresh_token");
  EXPECT_EQ(transport.ExchangeCount(), 3u);
  const std::string line =
      "↳ Fetching new access token\n↳ Token exchange answered HTTP 401 Unauthorized\n";
  std::size_t shown = 0;
  for (std::size_t at = out.str().find(line); at != std::string::npos;
       at = out.str().find(line, at + 1)) {
    ++shown;
  }
  EXPECT_EQ(shown, 3u) << out.str();
}

struct ExchangeCase {
  const char* name;
  HttpResponse exchange;
  long get_status;
  bool names_the_exchange;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

class RefusedExchangeTest : public ClientTest,
                            public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(RefusedExchangeTest, TheExchangeIsNamedOnlyWhenItGaveNoTokenAndTheRequestFailed) {
  const ExchangeCase& c = GetParam();
  api.AccessToken = "";
  ctx.retries_max = 0;
  transport.exchanges.push_back(c.exchange);
  transport.gets.push_back(Answer(c.get_status));
  const Status status = Get();
  EXPECT_EQ(status.ok(), c.get_status == 200);
  const bool named =
      !status && status.error().message.find("\nToken exchange failed") != std::string::npos;
  EXPECT_EQ(named, c.names_the_exchange);
  EXPECT_EQ(out.str(), kOkOutput);
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, RefusedExchangeTest,
    ::testing::Values(
        ExchangeCase{"RefusedThenFailed", Answer(403, "{}"), 401, true},
        ExchangeCase{"RefusedThenOk", Answer(403, "{}"), 200, false},
        ExchangeCase{"OkWithoutATokenThenFailed", Answer(200, "{}"), 401, false},
        ExchangeCase{"TokenDespiteTheStatus", Answer(500, R"({"token":"t"})"), 401, false},
        ExchangeCase{"HostileTokenThenFailed", Answer(401, R"({"token":"a\nb"})"), 401, true}),
    [](const auto& info) { return info.param.name; });

struct FailureCase {
  const char* name;
  std::string held;  // the stored access token; empty starts with an exchange
  Result<HttpResponse> answer;
  std::string message_start;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, EndsTheRunWithNothingPrinted) {
  api.AccessToken = GetParam().held;
  (GetParam().held.empty() ? transport.exchanges : transport.gets).push_back(GetParam().answer);
  const Status status = Get();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().status, 1);
  EXPECT_TRUE(status.error().message.starts_with(GetParam().message_start))
      << status.error().message;
  EXPECT_FALSE(status.error().message.empty());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(api.AccessToken, GetParam().held);
  EXPECT_TRUE(saved.empty());
}

HttpResponse CutShort() {
  HttpResponse answer = Answer(200);
  answer.body = Error{"transfer closed"};
  return answer;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(
        FailureCase{"GetNotSent", "held", Error{"Failed to connect"}, "Failed to connect"},
        FailureCase{"ExchangeNotSent", "", Error{"Failed to connect"},
                    "An Error Occured Failed to connect"},
        FailureCase{"ExchangeCutShort", "", CutShort(), "transfer closed"},
        FailureCase{"ExchangeNotJson", "", Answer(200, "<html>"),
                    "Could not decode the answer of the token exchange: POST " + kTokenUrl + "\n"},
        // An answer that is no token answer at all is named by its status.
        FailureCase{"ExchangeErrorPage", "", Answer(502, "<html>"),
                    "Token exchange failed with HTTP 502 Bad Gateway: POST " + kTokenUrl},
        FailureCase{"ExchangeRedirected", "", Answer(307, ""),
                    "Token exchange failed with HTTP 307 Temporary Redirect: POST " + kTokenUrl +
                        "\nThe exchange follows no redirect"},
        FailureCase{"ExchangeAList", "", Answer(200, "[1]"),
                    "Could not decode the answer of the token exchange: POST " + kTokenUrl +
                        "\nthe token answer is not a JSON object"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, AnUnusableUrlIsNotRequested) {
  api.ApiHost = "http://bad host";
  const Status status = Get();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message, "Bad hostname");
  EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ClientTest, DebugLinesCannotDriveTheTerminal) {
  api.RefreshToken = "refresh\x1b]0;title\x07-token";
  ctx.debug = ctx.verbose = true;
  HttpResponse hostile = Answer(503, "{}", {{"X-Evil\x1b", "a\x1b[2Jb"}});
  hostile.status_text = "503 No\x1b]0;title\x07pe";
  transport.gets.push_back(hostile);
  transport.gets.push_back(Answer(200, R"({"ok":true})", {{"X-Trace", "a\x1b[2Jb"}}));
  ASSERT_TRUE(Get());
  const std::string text = out.str();
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
  EXPECT_NE(text.find("HTTP response code: 503 503 No\\u001b]0;title\\u0007pe\n"),
            std::string::npos);
  EXPECT_NE(text.find("↳ X-Trace: a\\u001b[2Jb\n"), std::string::npos) << text;
  EXPECT_NE(text.find("↳ Using RefreshToken: refresh...\\u0007-token\n"), std::string::npos)
      << text;
}

// Parallel runs that share a configuration file share one exchange: the run
// hands the client the access token another run saved meanwhile, if any.
struct SharedCase {
  const char* name;
  std::optional<std::string> renewed;
  std::string retried_with;
  std::size_t exchanges;
};

class SharedExchangeTest : public ClientTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedExchangeTest, ATokenAnotherRunSavedServesInsteadOfAnExchange) {
  int steps = 0;
  ctx.share_exchange = [&](const ExchangeStep& step) {
    ++steps;
    return step(GetParam().renewed);
  };
  transport.gets.push_back(Answer(401));
  ASSERT_TRUE(Get());
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(transport.Authorizations(),
            (std::vector<std::string>{"Authorization: Bearer held",
                                      "Authorization: Bearer " + GetParam().retried_with}));
  EXPECT_EQ(transport.ExchangeCount(), GetParam().exchanges);
  EXPECT_EQ(saved.size(), GetParam().exchanges) << "a token another run saved is not saved again";
}

INSTANTIATE_TEST_SUITE_P(Renewals, SharedExchangeTest,
                         ::testing::Values(SharedCase{"AnotherRunsToken", "fresh", "fresh", 0},
                                           SharedCase{"None", std::nullopt, "access-1", 1},
                                           SharedCase{"TheRefusedOne", "held", "access-1", 1},
                                           SharedCase{"Empty", "", "access-1", 1},
                                           SharedCase{"Unsendable", "fre\nsh", "access-1", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientTest, ARunWithNoTokenHeldAlsoTakesAnotherRunsToken) {
  api.AccessToken = "";
  ctx.debug = true;
  ctx.share_exchange = [](const ExchangeStep& step) { return step("fresh-from-elsewhere"); };
  ASSERT_TRUE(Get());
  EXPECT_EQ(transport.ExchangeCount(), 0u);
  EXPECT_EQ(transport.Authorizations(),
            std::vector<std::string>{"Authorization: Bearer fresh-from-elsewhere"});
  EXPECT_EQ(out.str(),
            "↳ Using the access token another run saved: " + ShownToken("fresh-from-elsewhere") +
                "\nHTTP GET " + kGetUrl + "\n" + kOkOutput);
}

}  // namespace
}  // namespace sn
