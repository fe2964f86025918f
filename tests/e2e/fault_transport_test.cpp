// Hostile and broken answers from the service: bodies cut off, broken
// compression, huge answers, hostile texts, and a server that never answers.
#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/client_checks.h"
#include "e2e/fault_server.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

namespace fs = std::filesystem;

using FaultTest = SnTest;

std::size_t FilesIn(const fs::path& directory) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

struct RawCase {
  const char* name;
  std::string answer;
  std::string message_start;  // of the one fatal line
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

class RawAnswerTest : public SnTest, public ::testing::WithParamInterface<RawCase> {};

// Whatever breaks, the run fails with one fatal line, prints nothing, and
// leaves the configuration as it was.
TEST_P(RawAnswerTest, ABrokenAnswerIsFatalAndChangesNothing) {
  RawServer raw(GetParam().answer);
  WriteServerConfig(sn, raw.Origin(), {.retries_max = 0});
  const std::string config = sn.ReadConfig();
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsFatalLine(r.err, GetParam().message_start)) << r;
  EXPECT_EQ(sn.ReadConfig(), config);
  EXPECT_EQ(FilesIn(sn.Home()), 1u);
}

// A sound gzip header before a deflate stream that is not one.
const std::string kGzipStart("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
const std::string kGzipHeaders =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n";

INSTANTIATE_TEST_SUITE_P(
    Answers, RawAnswerTest,
    ::testing::Values(
        RawCase{
            "ClosedInsideAChunk",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n{\"ok\":tr",
            "Error reading response body: transfer closed with outstanding read data remaining"},
        RawCase{
            "ClosedBetweenChunks",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"ok\"\r\n",
            "Error reading response body: transfer closed with outstanding read data remaining"},
        // Without a length or chunks the end of the connection is the end of the
        // body, so a cut-off document is only caught by its decoding.
        RawCase{"ClosedWithoutALength", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"ok\":tr",
                "Error decoding JSON: "},
        RawCase{"ClosedBeforeAnyAnswer", "", "Empty reply from server"},
        RawCase{"CorruptGzip",
                kGzipHeaders + "Content-Length: 26\r\n\r\n" + kGzipStart + "garbage!garbage!",
                "Error reading response body: Error while processing content unencoding"},
        RawCase{"NotGzipAtAll", kGzipHeaders + "Content-Length: 11\r\n\r\n{\"ok\":true}",
                "Error reading response body: Error while processing content unencoding"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FaultTest, AFiftyMegabyteAnswerPrintsWhole) {
  UseServer();
  const std::string text(1000, 'x');
  std::string body = "{\"items\":[";
  std::string expected = "{\n  \"items\": [\n";
  constexpr int kCount = 50 * 1000;
  for (int i = 0; i < kCount; ++i) {
    body += (i ? ",\"" : "\"") + text + "\"";
    expected += "    \"" + text + (i + 1 < kCount ? "\",\n" : "\"\n");
  }
  body += "]}";
  expected += "  ]\n}\n";
  server.QueueGet({.body = body});
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.timeout = std::chrono::minutes(2)});
  ASSERT_TRUE(ExitedWith(r, 0)) << r.err;
  EXPECT_EQ(r.out.size(), expected.size());
  EXPECT_TRUE(r.out == expected);  // not EXPECT_EQ: a failure would print 50 MB
}

// A large answer is read while it arrives, in pieces. One without a length
// (its room grows as it comes) prints as a whole reading prints it, and a
// broken one fails with the message a whole reading gives: here a misplaced
// token early on is outranked by a control character near the end, as in a
// small answer with both.
TEST_F(FaultTest, ALargeAnswerWithoutALengthReadsAsAWhole) {
  const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
  std::string items, shown;
  constexpr int kCount = 200 * 1000;
  for (int i = 0; i < kCount; ++i) {
    // Now and then a comma before a quote inside a string, where no piece
    // may end.
    const std::string tail = i % 97 == 0 ? R"( ,\"x\",)" : " x";
    items += ",{\"id\":" + std::to_string(i) + R"(,"name":"caf\u00e9)" + tail + "\"}";
    shown += ",\n    {\n      \"id\": " + std::to_string(i) + ",\n      \"name\": \"caf\xc3\xa9" +
             tail + "\"\n    }";
  }
  const auto run = [&](const std::string& body) {
    RawServer raw(head + body);
    WriteServerConfig(sn, raw.Origin(), {.retries_max = 0});
    return Sn({"genres", "get", "--id=7"}, {.timeout = std::chrono::minutes(2)});
  };

  const RunResult whole = run("{\"items\":[" + items.substr(1) + "]}");
  ASSERT_TRUE(ExitedWith(whole, 0)) << whole.err;
  EXPECT_TRUE(whole.out == "{\n  \"items\": [\n" + shown.substr(2) + "\n  ]\n}\n");

  const RunResult small = run("{\"items\":[{\"id\" 1},\"\x01\"]}");
  ASSERT_TRUE(ExitedWith(small, 1));
  const RunResult large = run("{\"items\":[{\"id\" 1}" + items + ",\"\x01\"]}");
  EXPECT_TRUE(ExitedWith(large, 1));
  EXPECT_EQ(large.out, "");
  EXPECT_EQ(LogMessages(large.err), LogMessages(small.err));
}

// The bound below is the runner's timeout: the program's own bounds end a
// silent request only after half a minute, so the test ends it, and the
// program must die and leave the configuration whole (no temporary file either).
struct SilentCase {
  const char* name;
  std::string access_token;  // empty: the token exchange is the request that hangs
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class SilentServerTest : public SnTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentServerTest, ARequestThatNeverGetsAnAnswerCanBeKilled) {
  RawServer silent("", /*hold=*/true);
  WriteServerConfig(sn, silent.Origin(), {.access_token = GetParam().access_token});
  const std::string config = sn.ReadConfig();
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.timeout = std::chrono::seconds(2)});
  EXPECT_TRUE(r.timed_out) << r;
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(silent.Connections(), 1);
  EXPECT_EQ(sn.ReadConfig(), config);
  EXPECT_EQ(FilesIn(sn.Home()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, SilentServerTest,
                         ::testing::Values(SilentCase{"Get", "held"}, SilentCase{"Exchange", ""}),
                         [](const auto& info) { return info.param.name; });

// The first time the exchange answers a list, which is not a token answer.
TEST_F(FaultTest, AnExchangeAnsweringAListIsFatalAndSavesNothing) {
  UseServer({.access_token = ""});
  const std::string config = sn.ReadConfig();
  server.QueueToken({.body = R"(["token","abc"])"});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(LogMessages(r.err),
            (std::vector<std::string>{"Could not decode the answer of the token exchange: POST " +
                                          server.Origin() + "/api/token",
                                      "the token answer is not a JSON object"}));
  EXPECT_TRUE(server.GetRequests().empty());
  EXPECT_EQ(sn.ReadConfig(), config);
}

// A redirect that keeps the method (307, 308) would send the refresh token in
// the body to whatever host it names. The exchange follows no redirect; the
// redirect's own answer holds no token, so the request goes on without one.
class ExchangeRedirectTest : public SnTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExchangeRedirectTest, TheRefreshTokenIsNeverSentToAnotherHost) {
  UseServer({.access_token = ""});
  TestServer other;
  server.QueueToken(
      {.status = GetParam(), .headers = {{"Location", other.Origin() + "/api/token"}}});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_TRUE(other.Requests().empty()) << other.Requests()[0];
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0].Header("Authorization"), "Bearer");
}

INSTANTIATE_TEST_SUITE_P(Statuses, ExchangeRedirectTest, ::testing::Values(301, 302, 307, 308));

// An exchange answered by a redirect or an error page with no JSON in it
// stops the run with its status, not with what the decoder made of it.
TEST_F(FaultTest, AnExchangeAnsweredWithoutJsonIsNamedByItsStatus) {
  UseServer({.access_token = ""});
  const std::string config = sn.ReadConfig();
  server.QueueToken({.status = 307, .body = "", .headers = {{"Location", "/elsewhere"}}});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(LogMessages(r.err),
            (std::vector<std::string>{
                "Token exchange failed with HTTP 307 Temporary Redirect: POST " + server.Origin() +
                    "/api/token",
                "The exchange follows no redirect, as it carries the refresh token; api_host may "
                "need to name the address the service moved to."}));
  EXPECT_TRUE(server.GetRequests().empty());
  EXPECT_EQ(sn.ReadConfig(), config);
}

// Only a status line starts an answer over: a header that looks like one
// changes neither the status nor the reason phrase that the messages show.
TEST_F(FaultTest, AHeaderLikeAStatusLineIsNoStatus) {
  RawServer raw("HTTP/1.1 503 Busy\r\nHTTP/1.1 200 OK: yes\r\nContent-Length: 2\r\n\r\n{}");
  WriteServerConfig(sn, raw.Origin(), {.retries_max = 0});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(Contains(r.err, "Request failed with HTTP 503 Busy after 0 retries")) << r;
}

// Texts that would drive a terminal are printed JSON-escaped; bytes that are
// not UTF-8 become U+FFFD. Member names are treated alike.
TEST_F(FaultTest, HostileTextsArePrintedEscaped) {
  UseServer();
  server.QueueGet({.body = "{\"na\\u001bme\":\"\\u001b]0;title\\u0007\\u001b[2J\\r\\u009b\","
                           "\"bytes\":\"a\xff\xc3(b\xed\xa0\x80\"}"});
  const std::string expected =
      "{\n  \"na\\u001bme\": \"\\u001b]0;title\\u0007\\u001b[2J\\r\\u009b\",\n"
      "  \"bytes\": \"a\xef\xbf\xbd\xef\xbf\xbd(b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"\n}\n";
  const RunResult plain = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(plain, 0));
  EXPECT_EQ(plain.out, expected);

  // On a terminal the only escape characters are those of the colours.
  server.QueueGet({.body = "{\"t\":\"\\u001b[2J\\u0007\"}"});
  const RunResult coloured = Sn({"genres", "get", "--id=7"}, {.terminal = true});
  ASSERT_TRUE(ExitedWith(coloured, 0));
  EXPECT_EQ(coloured.out,
            "\x1b[37m{\x1b[0m\n\x1b[37m  \"t\": "
            "\x1b[0m\x1b[32m\"\\u001b[2J\\u0007\"\x1b[0m\x1b[37m\n}\x1b[0m\n");
}

// On a terminal, what the coloured printer escapes is escaped in every other
// form of the answer too: csv cells hold decoded text, the JSON formats the
// service's own bytes. Off a terminal those stay as they are.
TEST_F(FaultTest, OnATerminalNoFormatLetsTheAnswerDriveIt) {
  UseServer();
  server.SetGetFallback({.body = "{\"obj\":[{\"t\":\"\\u001b[2J\\r\u202e\xc2\x9b\"}]}"});
  struct Case {
    const char* flag;
    std::map<std::string, std::string> env;
  };
  const Case cases[] = {{"--format=raw", {}},    {"--format=compact", {}},
                        {"--format=ndjson", {}}, {"--format=csv", {}},
                        {"--format=tsv", {}},    {"--format=pretty", {{"NO_COLOR", "1"}}}};
  for (const Case& c : cases) {
    const RunResult shown =
        Sn({"genres", "get", "--id=7", c.flag}, {.env = c.env, .terminal = true});
    ASSERT_TRUE(ExitedWith(shown, 0)) << c.flag;
    for (const char* raw : {"\x1b", "\r", "\xe2\x80\xae", "\xc2\x9b"}) {
      EXPECT_FALSE(Contains(shown.out, raw)) << c.flag << ": " << shown.out;
    }
    EXPECT_TRUE(Contains(shown.out, "\\u202e\\u009b")) << c.flag << ": " << shown.out;
  }
  const RunResult piped = Sn({"genres", "get", "--id=7", "--format=csv"});
  EXPECT_EQ(piped.out, "t\n\"\x1b[2J\r\xe2\x80\xae\xc2\x9b\"\n");
}

// Debug lines show the reason phrase and headers as the server sent them,
// but with control characters escaped.
TEST_F(FaultTest, DebugLinesShowHostileHeadersEscaped) {
  RawServer raw(
      "HTTP/1.1 503 No\x1b]0;title\x07pe\r\nX-Evil: a\x1b[2Jb\r\nContent-Length: 2\r\n\r\n{}");
  WriteServerConfig(sn, raw.Origin(), {.retries_max = 1});
  const RunResult r = Sn({"-dV", "genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r;
  EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r;
  EXPECT_TRUE(Contains(r.out, "HTTP response code: 503 503 No\\u001b]0;title\\u0007pe\n")) << r;
  EXPECT_TRUE(
      Contains(r.out, "HTTP response code (retry 1): 503 (503 No\\u001b]0;title\\u0007pe)\n"))
      << r;
  EXPECT_TRUE(Contains(r.out, "↳ X-Evil: a\\u001b[2Jb\n")) << r;
}

// A flood of text in a reason phrase or a header is cut where it is repeated.
TEST_F(FaultTest, MessagesRepeatAtMostTwoHundredCharactersOfTheAnswer) {
  const std::string flood(50 * 1024, 'x');
  const std::string cut = std::string(200, 'x') + "…[cut, 51200 bytes in all]";
  RawServer raw("HTTP/1.1 503 " + flood + "\r\nX-Flood: " + flood +
                "\r\nContent-Length: 2\r\n\r\n{}");
  WriteServerConfig(sn, raw.Origin(), {.retries_max = 0});
  const RunResult r = Sn({"-dV", "genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(LogMessages(r.err),
            std::vector<std::string>{"Request failed with HTTP 503 " + std::string(196, 'x') +
                                     "…[cut, 51204 bytes in all] after 0 "
                                     "retries: GET " +
                                     raw.Origin() + "/api/genres/7"});
  EXPECT_TRUE(Contains(r.out, "↳ X-Flood: " + cut + "\n")) << r.out.size();
  EXPECT_LT(r.out.size(), 2000u);
}

// A raw control character inside a JSON text is not JSON at all.
TEST_F(FaultTest, RawControlCharactersInATextAreNotJson) {
  UseServer();
  server.QueueGet({.body = "{\"t\":\"\x1b[2J\x07\"}"});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsFatalLine(r.err, "Error decoding JSON: ")) << r;
}

// Answers that go on past what the client reads: a small gzip stream that
// inflates beyond the limit, and a chunked stream that never ends.
std::string GzipOfZeros(std::size_t size) {
  const std::string block(std::size_t{1} << 20, '\0');
  std::string out;
  httplib::detail::gzip_compressor compressor;
  const auto append = [&](const char* data, std::size_t n) {
    out.append(data, n);
    return true;
  };
  for (std::size_t done = 0; done < size; done += block.size()) {
    compressor.compress(block.data(), block.size(), false, append);
  }
  compressor.compress(nullptr, 0, true, append);
  return out;
}

std::unique_ptr<RawServer> EndlessServer(bool gzip) {
  const std::string headers = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
  if (gzip) {
    const std::string bomb = GzipOfZeros(std::size_t{300} << 20);
    return std::make_unique<RawServer>(headers + "Content-Encoding: gzip\r\nContent-Length: " +
                                       std::to_string(bomb.size()) + "\r\n\r\n" + bomb);
  }
  const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
  return std::make_unique<RawServer>(headers + "Transfer-Encoding: chunked\r\n\r\n1\r\n[\r\n",
                                     chunk, std::size_t{1} << 30);
}

class EndlessAnswerTest : public SnTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndlessAnswerTest, ReadingStopsAtTheLimit) {
  const auto raw = EndlessServer(GetParam());
  WriteServerConfig(sn, raw->Origin(), {.retries_max = 0});
  const std::string config = sn.ReadConfig();
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.timeout = std::chrono::minutes(2)});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsFatalLine(
      r.err, "Error reading response body: the answer is larger than the limit of 256 MiB"))
      << r;
  EXPECT_EQ(sn.ReadConfig(), config);
  EXPECT_EQ(FilesIn(sn.Home()), 1u);
  EXPECT_EQ(raw->Connections(), 1);
  if (!GetParam()) {
    EXPECT_LT(raw->Repeated(), std::size_t{512} << 20);  // the client hung up
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, EndlessAnswerTest, ::testing::Values(true, false),
                         [](const auto& info) {
                           return info.param ? "GzipBomb" : "EndlessChunks";
                         });

// Tokens that would add a header, cut the header short, drive a terminal or
// overflow a header are refused: the held token stays as it was.
struct HostileTokenCase {
  const char* name;
  std::string json;  // the token as the exchange answers it
  std::string reason;
};

void PrintTo(const HostileTokenCase& c, std::ostream* os) { *os << c.name; }

class HostileTokenTest : public SnTest, public ::testing::WithParamInterface<HostileTokenCase> {};

TEST_P(HostileTokenTest, ATokenThatCannotTravelIsNeitherSentNorSaved) {
  UseServer({.access_token = ""});
  const std::string config = sn.ReadConfig();
  server.QueueToken({.body = R"({"token":")" + GetParam().json + "\"}"});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
  EXPECT_EQ(
      LogMessages(r.err),
      std::vector<std::string>{"Refused the access token from the service: " + GetParam().reason});
  const auto gets = server.GetRequests();
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].Header("Authorization"), "Bearer") << gets[0];
  EXPECT_EQ(gets[0].HeaderCount("X-Injected"), 0u) << gets[0];
  EXPECT_EQ(sn.ReadConfig(), config);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, HostileTokenTest,
    ::testing::Values(HostileTokenCase{"HeaderInjection", R"(abc\r\nX-Injected: yes)",
                                       "it contains the control character U+000D"},
                      HostileTokenCase{"LineFeed", R"(abc\nX-Injected: yes)",
                                       "it contains the control character U+000A"},
                      HostileTokenCase{"Nul", R"(abc\u0000def)",
                                       "it contains the control character U+0000"},
                      HostileTokenCase{"Escape", R"(abc\u001b]0;title\u0007)",
                                       "it contains the control character U+001B"},
                      HostileTokenCase{"OverSixtyFourKiB", std::string(64 * 1024 + 1, 'a'),
                                       "it is longer than 65536 bytes"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FaultTest, AStoredTokenTooLongToSendIsReplaced) {
  UseServer({.access_token = std::string(64 * 1024 + 1, 'a')});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(server.TokenRequests().size(), 1u);
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0].Header("Authorization"), "Bearer access-1");
  EXPECT_TRUE(Contains(sn.ReadConfig(), "access-1"));
}

}  // namespace
}  // namespace sntest
