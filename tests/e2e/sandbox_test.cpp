// sn-sandbox, the Sonaris look-alike for demos and benchmarks, run as its own process and
// queried both directly and through sn.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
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
  // An empty part always counts as contained, since find returns 0 for it.
  return text.find(part) != std::string::npos;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Each search resumes one character after the last match start, so overlapping matches are
  // counted: "aa" in "aaa" gives 2.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A parameter as GET /sandbox/endpoints lists it.
struct ListedParameter {
  std::string name;
  // True for a placeholder in the path template, false for a query parameter, taken from the
  // listing's "in" field.
  bool in_path = false;
  // The listing's form text; GoodValue only checks whether it starts with "date".
  std::string form;
  // The allowed array's quoted values in listed order; empty when the listing gives none.
  std::vector<std::string> allowed;
};

// One entry of the listing: its key, its path template with :name placeholders, and the parameters
// parsed from its part of the listing.
struct ListedEndpoint {
  std::string key;
  std::string path;
  std::vector<ListedParameter> parameters;

  // Matches on name and location together, so a path placeholder and a query parameter of the same
  // name stay apart. Returns null when nothing matches, which GoodValue turns into the numeric
  // default.
  const ListedParameter* Find(const std::string& name, bool in_path) const {
    for (const ListedParameter& parameter : parameters) {
      if (parameter.name == name && parameter.in_path == in_path) return &parameter;
    }
    return nullptr;
  }
};

// Parses the listing with regular expressions rather than a JSON parser, so it depends on the
// compact form with keys in the order key, path, parameters and name, in, form, allowed. Endpoint
// matches are found first and their start offsets recorded. Each endpoint's parameters are then
// searched only between its start and the next endpoint's start, so no parameter is attributed to
// the wrong endpoint.
std::vector<ListedEndpoint> ParseListing(const std::string& listing) {
  const std::regex endpoint_pattern(R"re(\{"key":"([^"]+)","path":"([^"]+)","parameters":)re");
  const std::regex parameter_pattern(
      R"re(\{"name":"([^"]+)","in":"(path|query)","form":"([^"]+)","allowed":\[([^\]]*)\]\})re");
  const std::regex text_pattern(R"re("([^"]*)")re");
  std::vector<ListedEndpoint> endpoints;
  std::vector<std::size_t> starts;
  for (std::sregex_iterator it(listing.begin(), listing.end(), endpoint_pattern), end; it != end;
       ++it) {
    endpoints.push_back({.key = (*it)[1].str(), .path = (*it)[2].str(), .parameters = {}});
    starts.push_back(static_cast<std::size_t>(it->position(0)));
  }
  // The listing's length as a sentinel lets the last endpoint's slice run to the end, so starts
  // always holds one entry more than endpoints.
  starts.push_back(listing.size());
  for (std::size_t i = 0; i < endpoints.size(); ++i) {
    const std::string part = listing.substr(starts[i], starts[i + 1] - starts[i]);
    for (std::sregex_iterator it(part.begin(), part.end(), parameter_pattern), end; it != end;
         ++it) {
      ListedParameter parameter{.name = (*it)[1].str(),
                                .in_path = (*it)[2].str() == "path",
                                .form = (*it)[3].str(),
                                .allowed = {}};
      // The raw text inside the allowed brackets, such as "a","b"; each quoted string in it
      // becomes one value, and [] gives none.
      const std::string allowed = (*it)[4].str();
      for (std::sregex_iterator value(allowed.begin(), allowed.end(), text_pattern), last;
           value != last; ++value)
        parameter.allowed.push_back((*value)[1].str());
      endpoints[i].parameters.push_back(std::move(parameter));
    }
  }
  return endpoints;
}

// Percent-encodes all but unreserved characters, for a path segment or a query part.
std::string Encoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // Only letters, digits and -_.~ pass through. Every other byte, including each byte of a
    // multi-byte UTF-8 character, becomes %XX in uppercase hex: '?' becomes %3F and a space %20.
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Four bytes hold '%', two hex digits and the terminating null.
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    }
  }
  return out;
}

// A value the parameter takes: its first allowed value, or one of its form.
std::string GoodValue(const ListedParameter* parameter) {
  // With no record found, the value is 1054, the same default used for a parameter with no allowed
  // values and no date form.
  if (parameter == nullptr) return "1054";
  if (!parameter->allowed.empty()) return parameter->allowed.front();
  // Any form beginning with "date" gets a fixed valid date written YYYY-MM-DD.
  if (parameter->form.starts_with("date")) return "2025-06-01";
  return "1054";
}

// The template with each placeholder filled by a value it takes, or by `value` for `name`.
std::string FilledPath(const ListedEndpoint& endpoint, const std::string& name = "",
                       const std::string& value = "") {
  // Walks the template one segment at a time from index 1, past the leading slash, and rebuilds it
  // with a slash before each encoded segment. For example, /api/genre/:id becomes /api/genre/1054
  // when the listing gives id neither allowed values nor a date form. The loop also runs when
  // start equals the size, so a trailing slash yields a final empty segment.
  std::string path;
  std::size_t start = 1;
  while (start <= endpoint.path.size()) {
    std::size_t slash = endpoint.path.find('/', start);
    if (slash == std::string::npos) slash = endpoint.path.size();
    std::string segment = endpoint.path.substr(start, slash - start);
    if (segment.starts_with(":")) {
      segment =
          segment.substr(1) == name ? value : GoodValue(endpoint.Find(segment.substr(1), true));
    }
    // Placeholder values and literal segments alike are percent-encoded, so a value like a?b
    // cannot start a query.
    path += "/" + Encoded(segment);
    start = slash + 1;
  }
  return path;
}

// Built next to sn by the same build.
std::string SandboxBinary() {
  // The sandbox executable is expected at sandbox/sn-sandbox inside the sn binary's directory.
  return (std::filesystem::path(SN_BINARY).parent_path() / "sandbox" / "sn-sandbox").string();
}

// One sn-sandbox process, from its first line ("... listening on ORIGIN") to SIGTERM.
class SandboxProcess {
 public:
  // Starts the sandbox with stdout on a pipe and blocks until its first line, which must announce
  // the origin. Any other line throws, including an empty one from a timeout or an early exit.
  explicit SandboxProcess(const std::vector<std::string>& options) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> args = {SandboxBinary()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    // In the child only the pipe's write end stays open, as stdout. A failed exec exits with 127
    // and prints nothing, which then fails the prefix check in the parent.
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent closes its own write end first, so a child that dies before printing gives
    // end-of-file here rather than a wait for the poll timeout.
    std::string line = ReadLine(out[0]);
    ::close(out[0]);
    const std::string prefix = "sn-sandbox listening on ";
    if (!line.starts_with(prefix))
      throw std::runtime_error("sn-sandbox did not start (" + SandboxBinary() + "): " + line);
    // The origin is everything after the prefix; it is the base for every httplib client and for
    // sn's configuration.
    origin_ = line.substr(prefix.size());
  }
  ~SandboxProcess() {
    // A failed fork leaves pid_ negative, with nothing to stop. Otherwise SIGTERM followed by
    // waitpid leaves neither a running process nor a zombie.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // A copy would send SIGTERM to, and wait for, the same process a second time.
  SandboxProcess(const SandboxProcess&) = delete;
  SandboxProcess& operator=(const SandboxProcess&) = delete;

  const std::string& Origin() const { return origin_; }

 private:
  // Reads one byte at a time so nothing past the newline is consumed. It stops on the newline (not
  // kept), end of file, a read error, or 30 seconds without data, and returns whatever it has so
  // far.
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

// Each test starts its own sandbox through Start, since options differ per test. Client, Get,
// Stats and Exchange all dereference sandbox, so Start must run first.
class SandboxTest : public ::testing::Test {
 protected:
  SandboxTest() : sn(SN_BINARY) {}

  // Starts the sandbox and points sn's configuration at it, with no access token held yet.
  void Start(const std::vector<std::string>& options = {}) {
    // emplace destroys any earlier sandbox, stopping it, before starting the new one; the
    // configuration then points sn at the new origin.
    sandbox.emplace(options);
    WriteServerConfig(sn, sandbox->Origin(),
                      {.refresh_token = "sandbox-refresh-token", .access_token = ""});
  }

  httplib::Result Exchange(const std::string& refresh_token) {
    // POSTs the refresh token as a JSON body to the token endpoint and returns the raw result, so
    // callers can check its status and body.
    return Client().Post("/api/token", R"({"refreshtoken":")" + refresh_token + R"("})",
                         "application/json");
  }

  // Every GET first exchanges the default refresh token and sends the returned token as a Bearer
  // header. When the exchange fails or has no token field, the GET goes out without the header, so
  // the test sees the server's refusal.
  httplib::Result Get(const std::string& path) {
    httplib::Result token = Exchange("sandbox-refresh-token");
    std::smatch found;
    std::string body = token ? token->body : "";
    if (!std::regex_search(body, found, std::regex(R"re("token":"([^"]+)")re")))
      return Client().Get(path);
    return Client().Get(path, {{"Authorization", "Bearer " + found[1].str()}});
  }

  // The sandbox's counters as raw JSON text, compared whole by the tests.
  std::string Stats() { return Client().Get("/sandbox/stats")->body; }

  // A new client is built for every request, from the current origin.
  httplib::Client Client() const { return httplib::Client(sandbox->Origin()); }

  std::optional<SandboxProcess> sandbox;
  SnRunner sn;
};

TEST_F(SandboxTest, ExchangesOnlyTheConfiguredRefreshToken) {
  // Only the token given with --refresh-token is accepted: the default token used elsewhere and an
  // empty one both get 401.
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
  // The configuration holds no access token, so this run must exchange the refresh token, print
  // the sandbox's genre data, and save the new sbx_ token.
  const RunResult ok = sn.Run({"genres", "get", "--id=462945"});
  ASSERT_TRUE(ExitedWith(ok, 0));
  EXPECT_TRUE(Contains(ok.out, R"("name": "nordic pop")")) << ok;
  EXPECT_TRUE(Contains(ok.out, R"("endpoint": "genres_get")")) << ok;
  EXPECT_TRUE(Contains(sn.ReadConfig(), "sbx_")) << sn.ReadConfig();

  // A wrong refresh token gets no access token, so every GET is refused.
  WriteServerConfig(sn, sandbox->Origin(),
                    {.refresh_token = "wrong", .access_token = "", .retries_max = 1});
  // The refused answer is still printed on stdout while the exit status is 1.
  const RunResult refused = sn.Run({"genres", "get", "--id=462945"});
  EXPECT_TRUE(ExitedWith(refused, 1));
  EXPECT_TRUE(Contains(refused.out, R"("status": 401)")) << refused;
}

TEST_F(SandboxTest, AnswersReflectPagingAndFiltersAndRepeatExactly) {
  Start();
  // --offset=5 must make the chart start at rank 6, so rank 5 is absent; the request's own filters
  // are echoed in the answer.
  const std::vector<std::string> chart = {"charts",           "spotify-tracks", "--type=regional",
                                          "--interval=daily", "--latest=true",  "--offset=5"};
  const RunResult r = sn.Run(chart);
  ASSERT_TRUE(ExitedWith(r, 0));
  for (const std::string part :
       {R"("rank": 6,)", R"("offset": 5,)", R"("interval": "daily")", R"("latest": "true")"}) {
    EXPECT_TRUE(Contains(r.out, part)) << part << "\n" << r;
  }
  EXPECT_FALSE(Contains(r.out, R"("rank": 5,)")) << r;
  // A second identical run must give byte-identical output.
  EXPECT_EQ(sn.Run(chart).out, r.out);

  // Non-ASCII query text must reach the sandbox intact and come back unchanged; --limit=2 gives
  // exactly two tracks, counted by release_date.
  const RunResult search = sn.Run({"search", "Zoë Ångström", "--type=tracks", "--limit=2"});
  ASSERT_TRUE(ExitedWith(search, 0));
  EXPECT_EQ(CountOf(search.out, R"("release_date":)"), 2u) << search;
  EXPECT_TRUE(Contains(search.out, R"("q": "Zoë Ångström")")) << search;
}

TEST_F(SandboxTest, AnExpiredTokenIsRenewedThroughTheRetryPath) {
  // Each access token is good for one use, so the first run spends its token and the second run's
  // first GET gets 401. Run one sends an exchange and a GET. Run two sends a GET refused with 401,
  // an exchange and the retried GET. That adds up to five requests, three GETs, two exchanges and
  // one connection per run.
  Start({"--token-uses", "1"});
  ASSERT_TRUE(ExitedWith(sn.Run({"genres", "list"}), 0));
  const RunResult r = sn.Run({"--debug", "genres", "list"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_TRUE(Contains(r.out, "HTTP response code: 401 401 Unauthorized\n")) << r;
  EXPECT_TRUE(Contains(r.out, "HTTP response code (retry 1): 200 (200 OK)\n")) << r;
  EXPECT_EQ(Stats(), R"({"connections":2,"requests":5,"gets":3,"token_exchanges":2})");
}

TEST_F(SandboxTest, InjectedFailuresAreRetriedOnOneConnection) {
  // The first two GETs get the injected 503 and the third succeeds. The stats show a single
  // connection carrying six requests, three GETs and three exchanges, so each attempt in this run
  // is preceded by an exchange.
  Start({"--fail-status", "503", "--fail-count", "2"});
  const RunResult r = sn.Run({"--debug", "genres", "list"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_TRUE(Contains(r.out, "HTTP response code (retry 1): 503 (503 Service Unavailable)\n"))
      << r;
  EXPECT_TRUE(Contains(r.out, "HTTP response code (retry 2): 200 (200 OK)\n")) << r;
  EXPECT_EQ(Stats(), R"({"connections":1,"requests":6,"gets":3,"token_exchanges":3})");
}

// Every listed endpoint, filled with valid values, must answer 200 with a body starting {"obj":.
// The set of listed key and path pairs must equal sn's own endpoint table minus the token
// endpoint.
TEST_F(SandboxTest, EveryEndpointAnswersAndUnknownPathsAre404) {
  Start();
  const std::string listing = Client().Get("/sandbox/endpoints")->body;
  std::set<std::pair<std::string, std::string>> served;
  for (const ListedEndpoint& endpoint : ParseListing(listing)) {
    served.emplace(endpoint.key, endpoint.path);
    const std::string path = FilledPath(endpoint);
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

  // Unknown paths get a 404 whose error names the path.
  httplib::Result missing = Get("/api/nowhere/1054");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, R"({"error":"no such endpoint: /api/nowhere/1054","status":404})");
}

TEST_F(SandboxTest, RefusesValuesAnEndpointDoesNotTakeAndNamesTheParameter) {
  Start();
  WriteServerConfig(
      sn, sandbox->Origin(),
      {.refresh_token = "sandbox-refresh-token", .access_token = "", .retries_max = 0});
  struct Case {
    std::vector<std::string> args;
    std::string parameter;  // empty: answered
    // An expected error text, checked only when given; other refusals are checked by parameter
    // name and status alone.
    std::string error = {};
  };
  // Ids must be whole non-negative numbers (4629.45 and -7 are refused), and dates must be real
  // days written YYYY-MM-DD (2025-02-30 is refused). List values are checked item by item, and
  // refusals name the API's parameter, such as tagIds for --tags.
  const std::vector<Case> cases = {
      {{"artists", "metadata", "--id=abc"}, "id", "id must be a whole number, not 'abc'"},
      {{"genres", "get", "--id=4629.45"}, "id"},
      {{"tracks", "metadata", "--id=-7"}, "id"},
      {{"artists", "fan-metrics", "--id=1054", "--platform=spotify", "--since=2025/06/01"},
       "since",
       "since must be a date written YYYY-MM-DD, not '2025/06/01'"},
      {{"albums", "stats", "--id=6382276", "--until=2025-02-30"}, "until"},
      {{"tracks", "list", "--genres=462882,pop"}, "genres[]"},
      {{"playlists", "list", "spotify", "--tags=12,x"}, "tagIds"},
      // A path value is judged before the query.
      {{"artists", "fan-metrics", "--id=x", "--platform=spotify", "--since=never"}, "id"},
      {{"artists", "fan-metrics", "--id=1054", "--platform=spotify", "--since=2025-06-01"}, ""},
      // The id of a platform, where the command takes one, is any text.
      {{"playlists", "stats", "--platform=spotify", "--id=37i9dQZF1DXcBWIGoYBM5M"}, ""},
      {{"playlists", "metadata", "--platform=spotify", "--id=37i9dQZF1DXcBWIGoYBM5M"}, "id"},
      {{"artists", "fan-metrics", "--id=4Z8W4fKeB5YxbusRsdQVPb", "--platform=spotify",
        "--isDomainId=true"},
       ""},
      {{"tracks", "list", "--genres=462882,462884", "--min_release_date=2024-01-01"}, ""},
  };
  for (const Case& c : cases) {
    const RunResult r = sn.Run(c.args);
    const std::string command = testing::PrintToString(c.args);
    if (c.parameter.empty()) {
      EXPECT_TRUE(ExitedWith(r, 0)) << command;
      continue;
    }
    // sn prints the service's answer, then fails.
    EXPECT_TRUE(ExitedWith(r, 1)) << command;
    // The parameter name must appear in sn's pretty-printed copy of the 400 answer.
    EXPECT_TRUE(Contains(r.out, R"("parameter": ")" + c.parameter + R"(",)")) << command << r;
    EXPECT_TRUE(Contains(r.out, R"("status": 400)")) << command << r;
    if (!c.error.empty()) {
      EXPECT_TRUE(Contains(r.out, R"("error": ")" + c.error + R"(")")) << command << r;
    }
  }
}

// For every parameter with an allowed set, its last allowed value must be answered 200, and
// not-a-value refused with 400 naming the parameter. Path parameters go into the filled template,
// and query parameters are appended to it. The number of parameters checked is recorded as a test
// property.
TEST_F(SandboxTest, RefusesValuesOutsideTheAllowedSetOfTheRecords) {
  Start();
  int checked = 0;
  for (const ListedEndpoint& endpoint : ParseListing(Client().Get("/sandbox/endpoints")->body)) {
    for (const ListedParameter& parameter : endpoint.parameters) {
      if (parameter.allowed.empty()) continue;
      for (const std::string& value : {parameter.allowed.back(), std::string("not-a-value")}) {
        const bool allowed = value != "not-a-value";
        // An empty name for a query parameter leaves every placeholder at its good value.
        std::string path = FilledPath(endpoint, parameter.in_path ? parameter.name : "", value);
        if (!parameter.in_path) path += "?" + Encoded(parameter.name) + "=" + Encoded(value);
        httplib::Result r = Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, allowed ? 200 : 400) << path << ": " << r->body;
        if (!allowed) {
          EXPECT_TRUE(Contains(r->body, R"("parameter":")" + parameter.name + R"(")")) << r->body;
        }
      }
      ++checked;
    }
  }
  RecordProperty("parameters_with_allowed_values", checked);
}

// Depends on the records declaring the allowed values of albums charts --platform; skipped
// until they do.
TEST_F(SandboxTest, RefusesAPlatformThatAlbumsChartsDoesNotAllow) {
  Start();
  bool declared = false;
  for (const ListedEndpoint& endpoint : ParseListing(Client().Get("/sandbox/endpoints")->body)) {
    const ListedParameter* type = endpoint.Find("type", true);
    // declared follows the albums_charts path placeholder type, which sn's --platform fills, as
    // the expected error shows; it is true only when that placeholder lists allowed values.
    if (endpoint.key == "albums_charts" && type != nullptr) declared = !type->allowed.empty();
  }
  if (!declared) GTEST_SKIP() << "albums charts --platform declares no allowed values yet";
  WriteServerConfig(
      sn, sandbox->Origin(),
      {.refresh_token = "sandbox-refresh-token", .access_token = "", .retries_max = 0});
  const RunResult refused = sn.Run({"albums", "charts", "--platform=spotify", "--id=35317628"});
  EXPECT_TRUE(ExitedWith(refused, 1));
  EXPECT_TRUE(
      Contains(refused.out,
               R"("error": "type must be one of 'applemusic', 'itunes', 'amazon', not 'spotify'")"))
      << refused;
  // itunes, one of the allowed values, must still be answered.
  EXPECT_TRUE(ExitedWith(sn.Run({"albums", "charts", "--platform=itunes", "--id=35317628"}), 0));
}

TEST_F(SandboxTest, SearchFindsTheNamesItHolds) {
  Start();
  // Matching ignores case and accents: TOMAS velde must find at least two entries, all named Tomás
  // Veldé, and an artists search must return no tracks kind.
  const RunResult artists = sn.Run({"search", "TOMAS velde", "--type=artists", "--limit=50"});
  ASSERT_TRUE(ExitedWith(artists, 0));
  const std::size_t found = CountOf(artists.out, R"("sonaris_score")");
  EXPECT_GE(found, 2u) << artists;
  EXPECT_EQ(CountOf(artists.out, R"("name": "Tomás Veldé")"), found) << artists;
  EXPECT_FALSE(Contains(artists.out, R"("tracks")")) << artists;

  // A word may be the start of one; the words may come in any order.
  const RunResult partial = sn.Run({"search", "veld tom", "--type=artists", "--limit=50"});
  // veld is only the start of a word and the words are reversed, yet the same number of entries is
  // found.
  EXPECT_EQ(CountOf(partial.out, R"("name": "Tomás Veldé")"), found) << partial;

  // A track is found by its title or by one of its artists.
  const RunResult tracks = sn.Run({"search", "zoe angstrom", "--type=tracks", "--limit=50"});
  ASSERT_TRUE(ExitedWith(tracks, 0));
  EXPECT_GE(CountOf(tracks.out, R"("release_date")"), 2u) << tracks;
  // The name must occur as many times as there are tracks, whether it appears as a title or as an
  // artist.
  EXPECT_EQ(CountOf(tracks.out, R"("release_date")"), CountOf(tracks.out, "Zoë Ångström"))
      << tracks;

  // Every kind is there, and empty.
  const RunResult none = sn.Run({"search", "qqqq"});
  ASSERT_TRUE(ExitedWith(none, 0));
  // Collects every key whose value is an empty array; with no match, exactly the eight kinds must
  // be empty.
  const std::regex empty_kind(R"re("([a-z]+)": \[\s*\])re");
  std::set<std::string> empty;
  for (std::sregex_iterator it(none.out.begin(), none.out.end(), empty_kind), end; it != end; ++it)
    empty.insert((*it)[1].str());
  EXPECT_EQ(empty, (std::set<std::string>{"albums", "artists", "cities", "curators", "playlists",
                                          "songwriters", "stations", "tracks"}))
      << none;
}

TEST_F(SandboxTest, ListsHonourTheFiltersTheirEntitiesCanAnswer) {
  Start();
  const RunResult playlists = sn.Run({"playlists", "list", "--platform=spotify", "--code2=SE",
                                      "--editorial=true", "--sortColumn=followers", "--limit=100"});
  ASSERT_TRUE(ExitedWith(playlists, 0));
  // The answer's echo of the request repeats the filters: only the entries count.
  const std::string entries = playlists.out.substr(0, playlists.out.find(R"("request": {)"));
  const std::size_t count = CountOf(entries, R"("platform_id")");
  EXPECT_GE(count, 2u) << playlists;
  EXPECT_EQ(CountOf(entries, R"("code2": "SE")"), count) << playlists;
  EXPECT_EQ(CountOf(entries, R"("platform": "spotify")"), count) << playlists;
  EXPECT_EQ(CountOf(entries, R"("editorial": true)"), count) << playlists;
  // The total must equal the number of entries shown, so every match fits within --limit=100.
  EXPECT_TRUE(Contains(entries, R"("total": )" + std::to_string(count) + ",")) << playlists;
  std::vector<long long> followers;
  // The match requires a newline and six spaces before the key, so only followers fields at that
  // depth are collected.
  const std::regex followers_pattern(R"re(\n      "followers": (\d+))re");
  for (std::sregex_iterator it(entries.begin(), entries.end(), followers_pattern), end; it != end;
       ++it)
    followers.push_back(std::stoll((*it)[1].str()));
  EXPECT_EQ(followers.size(), count);
  // Reading the list backwards and finding it ascending means the followers are in descending
  // order.
  EXPECT_TRUE(std::is_sorted(followers.rbegin(), followers.rend())) << playlists;

  const RunResult tracks =
      sn.Run({"tracks", "list", "--min_spotify_plays=2000000000", "--limit=100"});
  ASSERT_TRUE(ExitedWith(tracks, 0));
  const std::regex streams_pattern(R"re("streams": (\d+))re");
  std::size_t listed = 0;
  for (std::sregex_iterator it(tracks.out.begin(), tracks.out.end(), streams_pattern), end;
       it != end; ++it, ++listed)
    EXPECT_GE(std::stoll((*it)[1].str()), 2'000'000'000) << tracks;
  EXPECT_GE(listed, 2u) << tracks;

  const RunResult cities = sn.Run({"cities", "list", "--country_code=CO"});
  ASSERT_TRUE(ExitedWith(cities, 0));
  EXPECT_GE(CountOf(cities.out, R"("code2": "CO")"), 2u) << cities;
  EXPECT_FALSE(Contains(cities.out, R"("country": "Sweden")")) << cities;
  // Every city entry carries a population, so equal counts mean each city listed is in CO.
  EXPECT_EQ(CountOf(cities.out, R"("code2": "CO")"), CountOf(cities.out, R"("population")"));
}

TEST_F(SandboxTest, LargeAnswerHasTheRequestedSize) {
  // --large-bytes 200000 must make the list answer at least that size and less than 2,000 bytes
  // over it, still ending with the closing brace.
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
