// timeout_ms, the bound of each whole attempt, against servers that never
// answer or stall mid-body: the run ends with the message of a request that
// could not be made, naming the bound, prints nothing and changes no file.
#include <string>

#include "e2e/client_checks.h"
#include "e2e/fault_server.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

struct BoundCase {
  const char* name;
  std::string answer;        // sent before the server stops
  std::string access_token;  // empty: the exchange is the attempt that is ended
  std::string message;       // with ORIGIN for the server's origin
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class WholeBoundTest : public SnTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(WholeBoundTest, EndsTheAttemptAndSaysSo) {
  const RawServer raw(GetParam().answer, /*hold=*/true);
  sn.WriteConfig(
      ConfigYaml(
          {.api_host = raw.Origin(), .access_token = GetParam().access_token, .retries_max = 0}) +
      "timeout_ms: 500\n");
  const std::string config = sn.ReadConfig();
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.timeout = std::chrono::seconds(20)});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  std::string message = GetParam().message;
  message.replace(message.find("ORIGIN"), 6, raw.Origin());
  EXPECT_EQ(LogMessages(r.err), std::vector<std::string>{message}) << r;
  EXPECT_EQ(raw.Connections(), 1);
  EXPECT_EQ(sn.ReadConfig(), config);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, WholeBoundTest,
    ::testing::Values(
        BoundCase{"SilentGet", "", "held",
                  "Attempt of GET ORIGIN/api/genres/7 ended by timeout_ms: not done within 500 ms"},
        BoundCase{"SilentExchange", "", "",
                  "An Error Occured Attempt of POST ORIGIN/api/token ended by timeout_ms: not "
                  "done within 500 ms"},
        BoundCase{"StalledMidBody", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":", "held",
                  "Error reading response body: Attempt of GET ORIGIN/api/genres/7 ended by "
                  "timeout_ms: not done within 500 ms"}),
    [](const auto& info) { return info.param.name; });

// The bound is on each attempt, not on the run: a slow answer within it is
// printed whole.
using TimeBoundTest = SnTest;

TEST_F(TimeBoundTest, AnAnswerWithinTheBoundIsPrinted) {
  sn.WriteConfig(ConfigYaml({.api_host = server.Origin()}) + "timeout_ms: 10000\n");
  server.QueueGet({.delay = std::chrono::milliseconds(300)});
  const RunResult r = Sn({"genres", "get", "--id=7"});
  EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
}

// A timeout_ms that is no bound sn can keep is named as written, and the
// default bound of 10 minutes applies.
TEST_F(TimeBoundTest, AValueThatIsNoBoundIsNamedAsWritten) {
  for (const char* value : {"-5", "[1]", "1.5", "soon"}) {
    sn.WriteConfig(ConfigYaml({.api_host = server.Origin()}) + "timeout_ms: " + value + "\n");
    const RunResult r = Sn({"genres", "get", "--id=7"});
    EXPECT_TRUE(ExitedWith(r, 0));
    EXPECT_EQ(r.out, kOkOutput);
    EXPECT_EQ(LogMessages(r.err),
              std::vector<std::string>{"Warning: timeout_ms in config file " +
                                       sn.ConfigPath().string() + " is \"" + value +
                                       "\", not a whole number of milliseconds from 0 up; the "
                                       "default of 600000 ms applies"})
        << value;
  }
}

}  // namespace
}  // namespace sntest
