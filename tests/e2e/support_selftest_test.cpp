// The harness itself: the runner against /bin/sh and the built sn, the server against
// cpp-httplib's client.
#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "support/sn_test.h"

namespace sntest {
namespace {

// Runs the runner's program with "-c" and the script, so a runner made for /bin/sh has the shell
// interpret it; the options go to Run as given.
RunResult Shell(const SnRunner& runner, const std::string& script, const RunOptions& options = {}) {
  return runner.Run({"-c", script}, options);
}

TEST(SnRunnerTest, KeepsStdoutStderrAndStatusApart) {
  SnRunner sh("/bin/sh");
  // printf writes no newline, so out and err must match exactly with nothing added, and the exit
  // status 3 shows a nonzero status is reported rather than treated as failure.
  RunResult r = Shell(sh, "printf out; printf err >&2; exit 3");
  EXPECT_TRUE(ExitedWith(r, 3));
  EXPECT_EQ(r.out, "out");
  EXPECT_EQ(r.err, "err");
}

TEST(SnRunnerTest, ChildSeesOnlyItsOwnEnvironmentInItsHome) {
  ::setenv("NO_COLOR", "1", 1);
  ::setenv("TERM", "xterm", 1);
  SnRunner env("/usr/bin/env");
  env.SetEnv("TERM", "dumb");
  env.SetEnv("NO_COLOR", "1");
  // The per-run env value NO_COLOR=x overrides the runner's SetEnv value of 1, while TERM=dumb
  // from SetEnv stays.
  RunResult r = env.Run({}, {.env = {{"NO_COLOR", "x"}}});
  ::unsetenv("NO_COLOR");
  ::unsetenv("TERM");
  std::string home = env.Home().string();
  EXPECT_TRUE(ExitedWith(r, 0));
  // The child's whole environment is these four entries: HOME is the runner's own home, PATH is
  // the fixed value shown, and the rest come from the runner and the run.
  EXPECT_EQ(r.out, "HOME=" + home + "\nNO_COLOR=x\nPATH=/usr/local/bin:/usr/bin:/bin\nTERM=dumb\n");

  SnRunner sh("/bin/sh");
  // The child also starts in its home, so pwd prints the same path.
  EXPECT_EQ(Shell(sh, "pwd").out, sh.Home().string() + "\n");
}

// name labels the case, options decide what standard input is, and out is the exact stdout
// expected.
struct InputCase {
  const char* name;
  RunOptions options;
  std::string out;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class SnRunnerInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(SnRunnerInputTest, FeedsStandardInput) {
  SnRunner sh("/bin/sh");
  // cat copies standard input and then "done" is echoed; if cat cannot read, its error is
  // discarded and "failed" is printed instead.
  RunResult r = Shell(sh, "cat 2>/dev/null && echo done || echo failed", GetParam().options);
  EXPECT_EQ(r.out, GetParam().out) << r;
}

// Text has no final newline, so "done" follows on the same line; with no input option stdin reads
// as empty; with close_stdin cat fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnRunnerInputTest,
    ::testing::Values(InputCase{"Text", {.input = "line 1\nline 2"}, "line 1\nline 2done\n"},
                      InputCase{"DevNull", {}, "done\n"},
                      InputCase{"Closed", {.close_stdin = true}, "failed\n"}),
    [](const auto& info) { return info.param.name; });

TEST(SnRunnerTest, TerminalCarriesStdoutOnlyAndKeepsBytes) {
  SnRunner sh("/bin/sh");
  // "tty" shows stdout is a terminal; "pipe" shows stderr is not one; "typed" shows stdin is not
  // one either, since read runs only then, and that the input still arrives.
  RunResult r =
      Shell(sh, "[ -t 1 ] && echo tty; [ -t 2 ] || echo pipe >&2; [ -t 0 ] || read x; echo \"$x\"",
            {.input = "typed\n", .terminal = true});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, "tty\ntyped\n");
  EXPECT_EQ(r.err, "pipe\n");
}

TEST(SnRunnerTest, KillsChildPastTimeout) {
  SnRunner sh("/bin/sh");
  // exec makes sleep replace the shell, so the kill after 100 ms ends the sleeping process itself,
  // and the result records SIGKILL.
  RunResult r = Shell(sh, "exec sleep 60", {.timeout = std::chrono::milliseconds(100)});
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.signal, SIGKILL);
}

TEST(SnRunnerTest, ReportsProgramThatCannotRun) {
  SnRunner missing("/nonexistent/sn");
  // A program path that cannot be started throws std::system_error instead of returning a
  // RunResult.
  EXPECT_THROW(missing.Run({}), std::system_error);
}

TEST(SnRunnerTest, WritesServerConfigPrivatelyAndRemovesHome) {
  std::filesystem::path home;
  {
    SnRunner sh("/bin/sh");
    home = sh.Home();
    // Port 1 is never contacted; the origin is only written into the file, and its keys come out
    // in sorted order.
    WriteServerConfig(sh, "http://127.0.0.1:1", {.access_token = "", .retries_max = 2});
    EXPECT_EQ(
        sh.ReadConfig(),
        "access_token: \"\"\napi_host: \"http://127.0.0.1:1\"\nrefresh_token: \"refresh-test\"\n"
        "retries_delay_ms: 0\nretries_max: 2\n");
    EXPECT_EQ(sh.ConfigMode(), 0600u);
  }
  // The home, config included, is gone once the runner leaves scope.
  EXPECT_FALSE(std::filesystem::exists(home));
}

TEST_F(SnTest, HelpRunsWithoutConfig) {
  RunResult r = Sn({"--help"});
  EXPECT_TRUE(ExitedWith(r, 0));
  // --help prints usage without reading a config, creating one or sending any request.
  EXPECT_NE(r.out.find("Usage:\n  sn [command]"), std::string::npos) << r;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(sn.ConfigExists());
  EXPECT_TRUE(server.Requests().empty());
}

// A client that sends targets byte for byte and keeps its connection open.
httplib::Client Client(const TestServer& server) {
  httplib::Client client(server.Origin());
  client.set_url_encode(false);
  client.set_keep_alive(true);
  // With decompression off, a gzip-encoded answer arrives still encoded, which lets the
  // compression test see exactly what the server sent.
  client.set_decompress(false);
  client.set_tcp_nodelay(true);
  return client;
}

TEST(TestServerTest, RecordsRawTargetsAndConnections) {
  TestServer server;
  {
    httplib::Client first = Client(server);
    // Percent-escapes and '+' in the target must be recorded as sent, since url encoding is off.
    ASSERT_TRUE(first.Get("/api/x?stars%5B%5D=4&stars%5B%5D=5&q=tomas+velde"));
    // A trailing '?' with nothing after it sets has_query with an empty query, unlike a target
    // with no '?' at all.
    ASSERT_TRUE(first.Get("/api/a%2Fb?"));
    ASSERT_TRUE(first.Post("/api/token", R"({"refreshtoken":"r"})", "application/json"));
  }
  ASSERT_TRUE(Client(server).Get("/api/y", {{"Authorization", "Bearer t"}}));

  std::vector<RecordedRequest> gets = server.GetRequests();
  ASSERT_EQ(gets.size(), 3u);
  EXPECT_EQ(gets[0].target, "/api/x?stars%5B%5D=4&stars%5B%5D=5&q=tomas+velde");
  EXPECT_EQ(gets[0].path, "/api/x");
  EXPECT_EQ(gets[0].query, "stars%5B%5D=4&stars%5B%5D=5&q=tomas+velde");
  EXPECT_EQ(gets[1].path, "/api/a%2Fb");
  EXPECT_TRUE(gets[1].has_query);
  EXPECT_EQ(gets[1].query, "");
  EXPECT_FALSE(gets[2].has_query);
  // Header lookup ignores case, and REMOTE_PORT, which the client never sent, must not appear
  // among the recorded headers.
  EXPECT_EQ(gets[2].Header("authorization"), "Bearer t");
  EXPECT_EQ(gets[2].HeaderCount("REMOTE_PORT"), 0u);

  std::vector<RecordedRequest> tokens = server.TokenRequests();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].body, R"({"refreshtoken":"r"})");
  EXPECT_EQ(tokens[0].Header("Content-Type"), "application/json");

  // The first client's three requests share one kept-alive connection, numbered 1; after that
  // client goes out of scope a new client opens connection 2.
  EXPECT_EQ(server.ConnectionCount(), 2);
  EXPECT_EQ(gets[0].connection, 1);
  EXPECT_EQ(gets[1].connection, 1);
  EXPECT_EQ(tokens[0].connection, 1);
  EXPECT_EQ(gets[2].connection, 2);
}

TEST(TestServerTest, AnswersFromScriptThenFallback) {
  TestServer server;
  // A queued answer is used once; the next request to the same route gets the fallback.
  server.QueueGet({.status = 401, .body = R"({"error":"expired"})", .headers = {{"X-Trace", "7"}}});
  server.QueueToken({.body = R"({"token":"scripted"})"});
  httplib::Client client = Client(server);

  auto first = client.Get("/api/a");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 401);
  EXPECT_EQ(first->body, R"({"error":"expired"})");
  EXPECT_EQ(first->get_header_value("X-Trace"), "7");
  // Content-Type application/json is added although the scripted answer sets no such header.
  EXPECT_EQ(first->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(client.Get("/api/a")->body, R"({"ok":true})");

  std::vector<std::string> tokens;
  for (int i = 0; i < 3; ++i)
    tokens.push_back(client.Post("/api/token", "{}", "application/json")->body);
  // After the single queued token answer, generated tokens count up from access-1.
  EXPECT_EQ(tokens, (std::vector<std::string>{R"({"token":"scripted"})", R"({"token":"access-1"})",
                                              R"({"token":"access-2"})"}));
}

TEST(TestServerTest, CompressesOnlyWhenAskedAndAccepted) {
  TestServer server;
  const std::string body = R"({"name":"Tomás Velde","plays":[1,2,3]})";
  // The fallback asks for gzip and the one queued answer does not, so the first request gets the
  // plain answer even though it accepts gzip.
  server.SetGetFallback({.body = body, .gzip = true});
  server.QueueGet({.body = body});
  httplib::Client raw = Client(server);
  httplib::Client decoding(server.Origin());

  auto plain = raw.Get("/api/a", {{"Accept-Encoding", "br, gzip"}});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  EXPECT_EQ(plain->body, body);

  // gzip;q=0 refuses gzip, so the gzip fallback is sent unencoded.
  auto refused = raw.Get("/api/a", {{"Accept-Encoding", "gzip;q=0, identity"}});
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->has_header("Content-Encoding"));
  EXPECT_EQ(refused->body, body);

  // The decoding client keeps cpp-httplib's default decompression, so the body matches once
  // decoded while the header shows it came as gzip; the non-ASCII name checks the bytes survive.
  auto zipped = decoding.Get("/api/a", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(zipped);
  EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(zipped->body, body);
}

}  // namespace
}  // namespace sntest
