// The API client seen from outside, part two: what goes on the wire (targets,
// compression, redirects) and the answers and failures that end a run.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

using ClientTest = SnTest;

struct TargetCase {
  const char* name;
  std::vector<std::string> args;
  std::string target;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class TargetTest : public SnTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, SendsTheExpectedTarget) {
  UseServer();
  ASSERT_TRUE(ExitedWith(Sn(GetParam().args), 0));
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0].target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, TargetTest,
    ::testing::Values(
        TargetCase{"QuerySortedByKeyBlankAsPlus",
                   {"search", "tomas velde", "--type=artists", "--limit=5"},
                   "/api/search?limit=5&q=tomas+velde&type=artists"},
        TargetCase{"QueryReservedCharactersEscaped",
                   {"search", "a&b=c/d?e+f"},
                   "/api/search?q=a%26b%3Dc%2Fd%3Fe%2Bf"},
        TargetCase{"EmptyQueryMapSendsNoQuestionMark", {"genres", "list"}, "/api/genres"},
        TargetCase{
            "QueryFromAFlag", {"genres", "list", "--name=hip hop"}, "/api/genres?name=hip+hop"},
        TargetCase{"PathValueStaysInItsSegment",
                   {"genres", "get", "--id=a/b?c#d%"},
                   "/api/genres/a%2Fb%3Fc%23d%25"},
        TargetCase{"PathValueIsNotFilledAgain", {"genres", "get", "--id=:id"}, "/api/genres/%3Aid"},
        TargetCase{"DotSegmentIsAValue", {"genres", "get", "--id=.."}, "/api/genres/%2E%2E"}),
    [](const auto& info) { return info.param.name; });

struct UndecodableCase {
  const char* name;
  std::string body;
};

void PrintTo(const UndecodableCase& c, std::ostream* os) { *os << c.name; }

class UndecodableTest : public SnTest, public ::testing::WithParamInterface<UndecodableCase> {};

TEST_P(UndecodableTest, AnAnswerThatIsNotAnObjectIsFatal) {
  UseServer();
  server.QueueGet({.body = GetParam().body});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsFatalLine(r.err, "Error decoding JSON: ")) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, UndecodableTest,
    ::testing::Values(UndecodableCase{"List", "[1,2]"}, UndecodableCase{"Empty", ""},
                      UndecodableCase{"Html", "<html><body>Bad gateway</body></html>"},
                      UndecodableCase{"Truncated", R"({"ok":)"},
                      UndecodableCase{"Text", R"("ok")"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClientTest, ANullAnswerPrintsNull) {
  UseServer();
  server.QueueGet({.body = "null"});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, "null\n");
}

TEST_F(ClientTest, DecodesACompressedAnswer) {
  UseServer();
  server.QueueGet({.body = R"({"name":"hip hop"})", .gzip = true});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, "{\n  \"name\": \"hip hop\"\n}\n");
  EXPECT_TRUE(Contains(server.GetRequests()[0].Header("Accept-Encoding"), "gzip"));
}

// Redirect targets: another port on the same address, and the same port under another host name.
TEST_F(ClientTest, AuthorizationIsNotSentOnARedirectToAnotherOrigin) {
  UseServer();
  TestServer other;
  server.QueueGet({.status = 302, .headers = {{"Location", other.Origin() + "/api/genres/8"}}});
  server.QueueGet(
      {.status = 302,
       .headers = {{"Location", "http://localhost:" + std::to_string(server.Port()) + "/x"}}});
  EXPECT_TRUE(ExitedWith(Sn({"genres", "get", "--id=7"}), 0));
  EXPECT_TRUE(ExitedWith(Sn({"genres", "get", "--id=7"}), 0));

  ASSERT_EQ(other.GetRequests().size(), 1u);
  EXPECT_EQ(other.GetRequests()[0].HeaderCount("Authorization"), 0u) << other.GetRequests()[0];
  const auto gets = server.GetRequests();
  ASSERT_EQ(gets.size(), 3u);
  EXPECT_EQ(gets[1].Header("Authorization"), "Bearer access-0");
  EXPECT_EQ(gets[2].target, "/x");
  EXPECT_EQ(gets[2].HeaderCount("Authorization"), 0u) << gets[2];
}

TEST_F(ClientTest, TokenExchangeFollowsNoRedirect) {
  UseServer({.access_token = ""});
  TestServer other;
  server.QueueToken(
      {.status = 307, .body = "", .headers = {{"Location", other.Origin() + "/api/token"}}});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(other.Requests().empty()) << other.Requests()[0];
  EXPECT_EQ(server.TokenRequests().size(), 1u);
  EXPECT_TRUE(server.GetRequests().empty());
}

TEST_F(ClientTest, AuthorizationFollowsARedirectWithinTheOrigin) {
  UseServer();
  server.QueueGet({.status = 301, .headers = {{"Location", "/api/genres/8"}}});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
  const auto gets = server.GetRequests();
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(gets[1].target, "/api/genres/8");
  EXPECT_EQ(gets[1].Header("Authorization"), "Bearer access-0");
}

TEST_F(ClientTest, StopsAfterTenRedirects) {
  UseServer();
  server.SetGetFallback({.status = 302, .headers = {{"Location", "/again"}}});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, "Maximum (10) redirects followed")) << r;
  EXPECT_EQ(server.GetRequests().size(), 11u);
}

TEST_F(ClientTest, FollowsRedirectsOverHttpOnly) {
  UseServer();
  server.QueueGet({.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, "Protocol \"file\" not supported")) << r;
  EXPECT_EQ(r.out, "");
}

struct UnreachableCase {
  const char* name;
  std::string api_host;
  std::string access_token;
  std::string message_start;
};

void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.name; }

class UnreachableTest : public SnTest, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableTest, ARequestThatCannotBeSentIsFatal) {
  WriteServerConfig(sn, GetParam().api_host, {.access_token = GetParam().access_token});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, GetParam().message_start)) << r;
}

// Nothing listens on port 1 of the loopback address.
INSTANTIATE_TEST_SUITE_P(Hosts, UnreachableTest,
                         ::testing::Values(UnreachableCase{"Exchange", "http://127.0.0.1:1", "",
                                                           "An Error Occured Failed to connect"},
                                           UnreachableCase{"Get", "http://127.0.0.1:1", "held",
                                                           "Failed to connect"}),
                         [](const auto& info) { return info.param.name; });

// api_host values, with ORIGIN standing for the server's origin and HOSTPORT
// for its address and port.
std::string Filled(std::string text, const TestServer& server) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"ORIGIN", server.Origin()},
                                    {"HOSTPORT", "127.0.0.1:" + std::to_string(server.Port())}}) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.replace(at, mark.size(), value);
  }
  return text;
}

struct RefusedHostCase {
  const char* name;
  std::string api_host;
  std::string why;  // the end of the message
};

void PrintTo(const RefusedHostCase& c, std::ostream* os) { *os << c.name; }

class RefusedHostTest : public SnTest, public ::testing::WithParamInterface<RefusedHostCase> {};

TEST_P(RefusedHostTest, StopsBeforeAnyRequestAndLeavesTheFileAlone) {
  WriteServerConfig(sn, Filled(GetParam().api_host, server), {.access_token = ""});
  const std::string config = sn.ReadConfig();
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(LogMessages(r.err),
            std::vector<std::string>{"Invalid api_host in config file " + sn.ConfigPath().string() +
                                     ": " + Filled(GetParam().why, server)});
  EXPECT_FALSE(Contains(r.err, "secret"));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(sn.ReadConfig(), config);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, RefusedHostTest,
    ::testing::Values(
        RefusedHostCase{"Query", "ORIGIN/?x=1", "\"ORIGIN/?x=1\" holds a query"},
        RefusedHostCase{"Fragment", "ORIGIN#top", "\"ORIGIN#top\" holds a fragment"},
        RefusedHostCase{"UserInformation", "http://user:secret@HOSTPORT",
                        "it holds user information"},
        RefusedHostCase{"WhiteSpace", "http://bad host",
                        "\"http://bad host\" holds white space or a control character"},
        RefusedHostCase{"OtherScheme", "file:///etc",
                        "\"file:///etc\" is not an http or https URL"},
        RefusedHostCase{"NoScheme", "HOSTPORT", "\"HOSTPORT\" is not an http or https URL"}),
    [](const auto& info) { return info.param.name; });

struct AcceptedHostCase {
  const char* name;
  std::string api_host;
  std::string access_token;  // none: the run starts with an exchange
  std::vector<std::string> targets;
};

void PrintTo(const AcceptedHostCase& c, std::ostream* os) { *os << c.name; }

class AcceptedHostTest : public SnTest, public ::testing::WithParamInterface<AcceptedHostCase> {};

TEST_P(AcceptedHostTest, PathsFollowTheOriginWithOneSlash) {
  WriteServerConfig(sn, Filled(GetParam().api_host, server),
                    {.access_token = GetParam().access_token});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
  std::vector<std::string> targets;
  for (const auto& request : server.Requests()) targets.push_back(request.target);
  EXPECT_EQ(targets, GetParam().targets);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, AcceptedHostTest,
    ::testing::Values(
        AcceptedHostCase{"TrailingSlash", "ORIGIN/", "", {"/api/token", "/api/genres/7"}},
        AcceptedHostCase{"TrailingSlashes", "ORIGIN//", "held", {"/api/genres/7"}},
        AcceptedHostCase{"PathPrefix", "ORIGIN/sonaris/", "held", {"/sonaris/api/genres/7"}}),
    [](const auto& info) { return info.param.name; });

// A server that promises more body than it sends, which the scripted server cannot do.
class ShortBodyServer {
 public:
  ShortBodyServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      char request[4096];
      [[maybe_unused]] const auto ignored = ::recv(client, request, sizeof request, 0);
      const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"ok\":";
      [[maybe_unused]] const auto sent = ::send(client, answer.data(), answer.size(), 0);
      ::close(client);
    });
  }
  ~ShortBodyServer() {
    ::shutdown(listener_, SHUT_RDWR);  // wakes accept when no client came
    thread_.join();
    ::close(listener_);
  }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(ClientTest, ABodyCutShortIsFatal) {
  ShortBodyServer short_body;
  WriteServerConfig(sn, short_body.Origin());
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, "Error reading response body: transfer closed")) << r;
}

}  // namespace
}  // namespace sntest
