// The retry loop of an authorised GET: fresh tokens, waits, Retry-After, and
// the lines that say why a run failed.
#include <cerrno>

#include "support/failing_buffer.h"
#include "unit/lib/sonaris/fake_transport.h"

namespace sn {
namespace {

struct RetryCase {
  const char* name;
  std::vector<long> statuses;  // of the GETs, in order
  long long retries_max;
  std::size_t exchanges;
  std::vector<long long> sleeps_ms;
  std::string failure;  // the Error's message; empty when the run succeeds
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class RetryTest : public ClientTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, RetriesWithAFreshTokenWhileTheStatusIsNot200) {
  const RetryCase& c = GetParam();
  ctx.retries_max = c.retries_max;
  for (const long status : c.statuses) transport.gets.push_back(Answer(status));
  const Status status = Get();
  EXPECT_EQ(out.str(), kOkOutput);  // the last answer is shown whatever its status
  ASSERT_EQ(status.ok(), c.failure.empty()) << (status ? "" : status.error().message);
  if (!status) {
    EXPECT_EQ(status.error().message, c.failure);
    EXPECT_EQ(status.error().status, 1);
  }
  std::vector<std::string> expected = {"Authorization: Bearer held"};
  for (std::size_t i = 1; i < c.statuses.size(); ++i) {
    expected.push_back("Authorization: Bearer access-" + std::to_string(i));
  }
  EXPECT_EQ(transport.Authorizations(), expected);
  EXPECT_EQ(transport.ExchangeCount(), c.exchanges);
  EXPECT_EQ(sleeps_ms, c.sleeps_ms);
  EXPECT_TRUE(logs.empty());
}

const std::string kFailed = "Request failed with HTTP ";

INSTANTIATE_TEST_SUITE_P(
    Sequences, RetryTest,
    ::testing::Values(
        RetryCase{"OkAtOnce", {200}, 3, 0, {}, ""},
        RetryCase{"UnauthorizedThenOk", {401, 200}, 3, 1, {500}, ""},
        RetryCase{"NoContentIsRetried", {204, 200}, 3, 1, {500}, ""},
        RetryCase{"PersistentFailure",
                  {500, 500, 500, 500},
                  3,
                  3,
                  {500, 500, 500},
                  kFailed + "500 Internal Server Error after 3 retries: GET " + kGetUrl},
        RetryCase{"OneRetryIsSingular",
                  {502, 502},
                  1,
                  1,
                  {500},
                  kFailed + "502 Bad Gateway after 1 retry: GET " + kGetUrl},
        RetryCase{"NoRetriesConfigured",
                  {503},
                  0,
                  0,
                  {},
                  kFailed + "503 Service Unavailable after 0 retries: GET " + kGetUrl}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, TheFailureLineNamesTheQueryAndAReasonFromTheServer) {
  ctx.retries_max = 0;
  HttpResponse answer = Answer(404);
  answer.status_text = "404 No Such\x1b[2J Genre";
  transport.gets.push_back(answer);
  const Status status = Get({{"q", "hip hop"}, {"ids[]", std::vector<std::string>{"1", "2"}}});
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message, kFailed + "404 No Such\\u001b[2J Genre after 0 retries: GET " +
                                        kGetUrl + "?ids%5B%5D=1&ids%5B%5D=2&q=hip+hop");
}

// A failure to read or decode the last answer comes after the line that names
// the request, so its status is never lost.
struct UnreadableCase {
  const char* name;
  HttpResponse answer;
  std::string message;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableTest : public ClientTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableTest, NothingIsPrintedAndTheStatusIsKept) {
  ctx.retries_max = 0;
  transport.gets.push_back(GetParam().answer);
  const Status status = Get();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().status, 1);
  EXPECT_TRUE(status.error().message.starts_with(GetParam().message)) << status.error().message;
  EXPECT_EQ(out.str(), "");
}

HttpResponse Unreadable(long status) {
  HttpResponse answer = Answer(status);
  answer.body = Error{"transfer closed"};
  return answer;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnreadableTest,
    ::testing::Values(UnreadableCase{"HtmlOk", Answer(200, "<html>"), "Error decoding JSON: "},
                      UnreadableCase{"HtmlBadGateway", Answer(502, "<html>"),
                                     kFailed + "502 Bad Gateway after 0 retries: GET " + kGetUrl +
                                         "\nError decoding JSON: "},
                      UnreadableCase{"CutShortOk", Unreadable(200),
                                     "Error reading response body: transfer closed"},
                      UnreadableCase{"CutShortNotFound", Unreadable(404),
                                     kFailed + "404 Not Found after 0 retries: GET " + kGetUrl +
                                         "\nError reading response body: transfer closed"}),
    [](const auto& info) { return info.param.name; });

struct PauseCase {
  const char* name;
  long status;
  std::string retry_after;
  std::vector<long long> sleeps_ms;  // the Retry-After pause, then the usual wait
  std::string debug_line;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class RetryAfterTest : public ClientTest, public ::testing::WithParamInterface<PauseCase> {};

// The fixture's clock reads Wed, 31 Jan 2024 12:00:00 GMT.
TEST_P(RetryAfterTest, PausesAsAskedBeforeTheRetryOrEndsTheRetries) {
  const PauseCase& c = GetParam();
  ctx.debug = true;
  transport.gets.push_back(Answer(c.status, R"({"ok":true})", {{"retry-after", c.retry_after}}));
  const bool retried = !c.sleeps_ms.empty();
  const Status status = Get();
  EXPECT_EQ(status.ok(), retried);
  EXPECT_EQ(sleeps_ms, c.sleeps_ms);
  EXPECT_EQ(transport.Authorizations().size(), retried ? 2u : 1u);
  EXPECT_EQ(transport.ExchangeCount(), retried ? 1u : 0u);
  if (!c.debug_line.empty()) {
    EXPECT_NE(out.str().find(c.debug_line), std::string::npos) << out.str();
  }
  if (!retried) {
    EXPECT_EQ(status.error().message, kFailed + std::to_string(c.status) + " " +
                                          std::string(ReasonPhrase(c.status)) +
                                          " after 0 retries: GET " + kGetUrl);
  }
}

const std::string kWaiting2s = "↳ Waiting 2000 ms before retry 1, as Retry-After asks\n";
const std::string kNotRetrying = "↳ Not retrying: Retry-After asks for a pause of ";

INSTANTIATE_TEST_SUITE_P(
    Values, RetryAfterTest,
    ::testing::Values(PauseCase{"Seconds", 429, "2", {2000, 500}, kWaiting2s},
                      PauseCase{"ImfDate", 503, "Wed, 31 Jan 2024 12:00:05 GMT", {5000, 500}, ""},
                      PauseCase{
                          "DateInThePast", 429, "Wed, 31 Jan 2024 11:00:00 GMT", {0, 500}, ""},
                      PauseCase{"AMinuteIsWaited", 429, "60", {60000, 500}, ""},
                      PauseCase{"AnHourEndsTheRetries",
                                429,
                                "3600",
                                {},
                                kNotRetrying + "3600000 ms, longer than 60000 ms\n"},
                      PauseCase{"ADateTooFarEndsTheRetries",
                                503,
                                "Wed, 31 Jan 2024 12:01:01 GMT",
                                {},
                                kNotRetrying + "61000 ms, longer than 60000 ms\n"},
                      PauseCase{"OtherStatusesDoNotPause", 500, "2", {500}, ""},
                      PauseCase{"AnUnreadableValueIsIgnored", 429, "soon", {500}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, AReaderThatWentAwayIsNoErrorButAFullDiskIs) {
  ctx.debug = true;  // a debug line fails first; the answer fails again with the same cause
  sntest::FailingBuffer pipe_closed(0, EPIPE);
  static_cast<std::ios&>(out).rdbuf(&pipe_closed);
  EXPECT_TRUE(Get());

  sntest::FailingBuffer disk_full(0, ENOSPC);
  static_cast<std::ios&>(out).rdbuf(&disk_full);
  const Status status = Get();
  ASSERT_FALSE(status);
  EXPECT_TRUE(status.error().message.starts_with("Error writing to standard output"))
      << status.error().message;
  EXPECT_EQ(status.error().status, 1);
}

}  // namespace
}  // namespace sn
