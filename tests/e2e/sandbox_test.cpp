// sn-sandbox, the Sonaris look-alike for demos and benchmarks, run as its own process and
// queried both directly and through sn.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lib/sonaris/endpoints.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Built next to sn by the same build.
std::string SandboxBinary() {
  return (std::filesystem::path(SN_BINARY).parent_path() / "sandbox" / "sn-sandbox").string();
}

// One sn-sandbox process, from its first line ("... listening on ORIGIN") to SIGTERM.
class SandboxProcess {
 public:
  explicit SandboxProcess(const std::vector<std::string>& options) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> args = {SandboxBinary()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line = ReadLine(out[0]);
    ::close(out[0]);
    const std::string prefix = "sn-sandbox listening on ";
    if (!line.starts_with(prefix))
      throw std::runtime_error("sn-sandbox did not start (" + SandboxBinary() + "): " + line);
    origin_ = line.substr(prefix.size());
  }
  ~SandboxProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  SandboxProcess(const SandboxProcess&) = delete;
  SandboxProcess& operator=(const SandboxProcess&) = delete;

  const std::string& Origin() const { return origin_; }

 private:
  static std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    while (::poll(&ready, 1, 30000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  pid_t pid_ = -1;
  std::string origin_;
};

class SandboxTest : public ::testing::Test {
 protected:
  SandboxTest() : sn(SN_BINARY) {}

  // Starts the sandbox and points sn's configuration at it, with no access token held yet.
  void Start(const std::vector<std::string>& options = {}) {
    sandbox.emplace(options);
    WriteServerConfig(sn, sandbox->Origin(),
                      {.refresh_token = "sandbox-refresh-token", .access_token = ""});
  }

  httplib::Result Exchange(const std::string& refresh_token) {
    return Client().Post("/api/token", R"({"refreshtoken":")" + refresh_token + R"("})",
                         "application/json");
  }

  httplib::Result Get(const std::string& path) {
    httplib::Result token = Exchange("sandbox-refresh-token");
    std::smatch found;
    std::string body = token ? token->body : "";
    if (!std::regex_search(body, found, std::regex(R"re("token":"([^"]+)")re")))
      return Client().Get(path);
    return Client().Get(path, {{"Authorization", "Bearer " + found[1].str()}});
  }

  std::string Stats() { return Client().Get("/sandbox/stats")->body; }

  httplib::Client Client() const { return httplib::Client(sandbox->Origin()); }

  std::optional<SandboxProcess> sandbox;
  SnRunner sn;
};

TEST_F(SandboxTest, ExchangesOnlyTheConfiguredRefreshToken) {
  Start({"--refresh-token", "s3cret"});
  struct Case {
    std::string refresh_token;
    int status;
    std::string body_part;
  };
  for (const Case& c :
       std::vector<Case>{{"s3cret", 200, R"("token":"sbx_)"},
                         {"sandbox-refresh-token", 401, R"({"error":"invalid refresh token")"},
                         {"", 401, R"("status":401)"}}) {
    httplib::Result r = Exchange(c.refresh_token);
    ASSERT_TRUE(r) << c.refresh_token;
    EXPECT_EQ(r->status, c.status) << c.refresh_token;
    EXPECT_TRUE(Contains(r->body, c.body_part)) << c.refresh_token << ": " << r->body;
  }
}

TEST_F(SandboxTest, SnGetsATokenAndAnAnswer) {
  Start();
  const RunResult ok = sn.Run({"genres", "get", "--id=462945"});
  ASSERT_TRUE(ExitedWith(ok, 0));
  EXPECT_TRUE(Contains(ok.out, R"("name": "nordic pop")")) << ok;
  EXPECT_TRUE(Contains(ok.out, R"("endpoint": "genres_get")")) << ok;
  EXPECT_TRUE(Contains(sn.ReadConfig(), "sbx_")) << sn.ReadConfig();

  // A wrong refresh token gets no access token, so every GET is refused.
  WriteServerConfig(sn, sandbox->Origin(),
                    {.refresh_token = "wrong", .access_token = "", .retries_max = 1});
  const RunResult refused = sn.Run({"genres", "get", "--id=462945"});
  EXPECT_TRUE(ExitedWith(refused, 1));
  EXPECT_TRUE(Contains(refused.out, R"("status": 401)")) << refused;
}

TEST_F(SandboxTest, AnswersReflectPagingAndFiltersAndRepeatExactly) {
  Start();
  const std::vector<std::string> chart = {"charts",           "spotify-tracks", "--type=regional",
                                          "--interval=daily", "--latest=true",  "--offset=5"};
  const RunResult r = sn.Run(chart);
  ASSERT_TRUE(ExitedWith(r, 0));
  for (const std::string part :
       {R"("rank": 6,)", R"("offset": 5,)", R"("interval": "daily")", R"("latest": "true")"}) {
    EXPECT_TRUE(Contains(r.out, part)) << part << "\n" << r;
  }
  EXPECT_FALSE(Contains(r.out, R"("rank": 5,)")) << r;
  EXPECT_EQ(sn.Run(chart).out, r.out);

  const RunResult search = sn.Run({"search", "Zoë Ångström", "--type=tracks", "--limit=2"});
  ASSERT_TRUE(ExitedWith(search, 0));
  EXPECT_EQ(CountOf(search.out, R"("release_date":)"), 2u) << search;
  EXPECT_TRUE(Contains(search.out, R"("q": "Zoë Ångström")")) << search;
}

TEST_F(SandboxTest, AnExpiredTokenIsRenewedThroughTheRetryPath) {
  Start({"--token-uses", "1"});
  ASSERT_TRUE(ExitedWith(sn.Run({"genres", "list"}), 0));
  const RunResult r = sn.Run({"--debug", "genres", "list"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_TRUE(Contains(r.out, "HTTP response code: 401 401 Unauthorized\n")) << r;
  EXPECT_TRUE(Contains(r.out, "HTTP response code (retry 1): 200 (200 OK)\n")) << r;
  EXPECT_EQ(Stats(), R"({"connections":2,"requests":5,"gets":3,"token_exchanges":2})");
}

TEST_F(SandboxTest, InjectedFailuresAreRetriedOnOneConnection) {
  Start({"--fail-status", "503", "--fail-count", "2"});
  const RunResult r = sn.Run({"--debug", "genres", "list"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_TRUE(Contains(r.out, "HTTP response code (retry 1): 503 (503 Service Unavailable)\n"))
      << r;
  EXPECT_TRUE(Contains(r.out, "HTTP response code (retry 2): 200 (200 OK)\n")) << r;
  EXPECT_EQ(Stats(), R"({"connections":1,"requests":6,"gets":3,"token_exchanges":3})");
}

TEST_F(SandboxTest, EveryEndpointAnswersAndUnknownPathsAre404) {
  Start();
  const std::string listing = Client().Get("/sandbox/endpoints")->body;
  const std::regex entry_pattern(R"re("key":"([^"]+)","path":"([^"]+)")re");
  std::set<std::pair<std::string, std::string>> served;
  for (std::sregex_iterator it(listing.begin(), listing.end(), entry_pattern), end; it != end;
       ++it) {
    served.emplace((*it)[1].str(), (*it)[2].str());
    const std::string path = std::regex_replace((*it)[2].str(), std::regex(":[a-z_]+"), "1054");
    httplib::Result r = Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 200) << path << ": " << r->body;
    EXPECT_TRUE(r->body.starts_with(R"({"obj":)")) << path << ": " << r->body;
  }
  // Exactly the endpoints sn requests; the token exchange is a POST of its own.
  std::set<std::pair<std::string, std::string>> requested;
  for (const sn::Endpoint& endpoint : sn::EndpointPaths) {
    if (endpoint != sn::endpoints::kToken) requested.emplace(endpoint.key, endpoint.path);
  }
  EXPECT_EQ(served, requested) << listing;

  httplib::Result missing = Get("/api/nowhere/1054");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, R"({"error":"no such endpoint: /api/nowhere/1054","status":404})");
}

TEST_F(SandboxTest, LargeAnswerHasTheRequestedSize) {
  Start({"--large-bytes", "200000"});
  httplib::Result r = Get("/api/track/list/filter");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_GE(r->body.size(), 200000u);
  EXPECT_LT(r->body.size(), 202000u);
  EXPECT_TRUE(r->body.ends_with("}"));
}

}  // namespace
}  // namespace sntest
