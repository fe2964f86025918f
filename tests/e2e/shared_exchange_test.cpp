// Runs started together share one configuration file, and so one exchange:
// against a service that revokes every earlier access token at each exchange,
// runs that each exchanged would refuse one another's tokens.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

class SharedExchangeTest : public SnTest {
 protected:
  SharedExchangeTest() {
    server.SetTokenResponder([this](const RecordedRequest&) {
      std::lock_guard lock(mutex_);
      valid_ = "access-" + std::to_string(++issued_);
      return Answer{.body = R"({"token":")" + valid_ + "\"}"};
    });
    server.SetGetResponder([this](const RecordedRequest& request) {
      std::lock_guard lock(mutex_);
      if (request.Header("Authorization") == "Bearer " + valid_) return Answer{};
      return Answer{.status = 401, .body = R"({"error":"revoked"})"};
    });
  }

  std::string Valid() const {
    std::lock_guard lock(mutex_);
    return valid_;
  }

 private:
  mutable std::mutex mutex_;
  std::string valid_;  // the one access token the service takes; none at first
  int issued_ = 0;
};

TEST_F(SharedExchangeTest, TwentyRunsWithAnExpiredTokenAllSucceedOnOneExchange) {
  UseServer({.access_token = "expired"});
  constexpr int kRuns = 20;
  std::vector<RunResult> results(kRuns);
  {
    std::vector<std::jthread> runs;
    for (int i = 0; i < kRuns; ++i) {
      runs.emplace_back([&, i] {
        results[i] = Sn({"genres", "get", "--id=7"}, {.timeout = std::chrono::seconds(120)});
      });
    }
  }
  for (const RunResult& r : results) {
    EXPECT_TRUE(ExitedWith(r, 0));
    EXPECT_EQ(r.out, kOkOutput);
  }
  // One exchange is the design; a second leaves room for a run that had not
  // yet read the file when the first saved.
  const std::size_t exchanges = server.TokenRequests().size();
  EXPECT_GE(exchanges, 1u);
  EXPECT_LE(exchanges, 2u);
  EXPECT_TRUE(Contains(sn.ReadConfig(), "access_token: " + Valid())) << sn.ReadConfig();
}

// Every run that waited for the lock finds the token the first one saved.
TEST_F(SharedExchangeTest, RunsThatFindNoTokenAtAllShareTheFirstExchangeToo) {
  UseServer({.access_token = ""});
  constexpr int kRuns = 8;
  std::vector<RunResult> results(kRuns);
  {
    std::vector<std::jthread> runs;
    for (int i = 0; i < kRuns; ++i) {
      runs.emplace_back([&, i] {
        results[i] = Sn({"genres", "get", "--id=7"}, {.timeout = std::chrono::seconds(120)});
      });
    }
  }
  for (const RunResult& r : results) EXPECT_TRUE(ExitedWith(r, 0));
  EXPECT_LE(server.TokenRequests().size(), 2u);
}

// A run that holds the lock and stops (SIGSTOP at the pause point after the
// lock is taken) keeps every other run waiting: each says so after 2 s and
// gives up at its own bound, however many wait before it.
TEST_F(SharedExchangeTest, RunsBehindAStoppedHolderSayTheyWaitAndStopAtTheirBound) {
  WriteServerConfig(sn, server.Origin(), {.access_token = ""});
  sn.WriteConfig(sn.ReadConfig() + "timeout_ms: 3000\n");
  RunningChild holder =
      sn.Start({"genres", "get", "--id=7"}, {.env = {{"SN_TEST_PAUSE", "locked"}}});
  ASSERT_TRUE(holder.WaitUntilStopped());
  constexpr int kRuns = 3;
  std::vector<RunResult> results(kRuns);
  {
    std::vector<std::jthread> runs;
    for (int i = 0; i < kRuns; ++i) {
      runs.emplace_back([&, i] { results[i] = Sn({"genres", "get", "--id=7"}); });
    }
  }
  const std::string path = sn.ConfigPath().string();
  for (const RunResult& r : results) {
    EXPECT_FALSE(r.timed_out);
    EXPECT_TRUE(ExitedWith(r, 1));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(LogMessages(r.err),
              (std::vector<std::string>{
                  "Waiting for another run's token exchange (it holds " + path + ")",
                  "lock " + path + ": another run held it past this run's bound of 3000 ms"}))
        << r;
  }
  holder.Signal(SIGCONT);
  const RunResult held = holder.Finish();
  EXPECT_TRUE(ExitedWith(held, 0));
  EXPECT_EQ(held.out, kOkOutput);
  EXPECT_EQ(server.TokenRequests().size(), 1u);
}

// A run that waited for the lock has only the rest of its bound for its own
// exchange: runs whose exchanges stall one behind another do not add their
// bounds up. The holder's exchange brings no token, so the waiter must
// exchange too, and that exchange stalls.
TEST_F(SharedExchangeTest, AnExchangeAfterAWaitHasOnlyWhatIsLeftOfTheBound) {
  WriteServerConfig(sn, server.Origin(), {.access_token = "", .retries_max = 0});
  sn.WriteConfig(sn.ReadConfig() + "timeout_ms: 5000\n");
  std::atomic<int> exchanges = 0;
  server.SetTokenResponder([&](const RecordedRequest&) {
    if (exchanges++ == 0) return Answer{.status = 500, .body = "{}"};
    return Answer{.body = R"({"token":"late"})", .delay = std::chrono::seconds(60)};
  });
  RunningChild holder =
      sn.Start({"genres", "get", "--id=7"}, {.env = {{"SN_TEST_PAUSE", "locked"}}});
  ASSERT_TRUE(holder.WaitUntilStopped());
  RunningChild waiter =
      sn.Start({"genres", "get", "--id=7"}, {.env = {{"SN_TEST_PAUSE", "waiting"}}});
  ASSERT_TRUE(waiter.WaitUntilStopped());  // it has waited 2 s of its 5 s
  holder.Signal(SIGCONT);
  const RunResult held = holder.Finish();
  EXPECT_TRUE(ExitedWith(held, 1)) << held;  // the GET went out with no token
  waiter.Signal(SIGCONT);
  const RunResult r = waiter.Finish();
  EXPECT_FALSE(r.timed_out);
  EXPECT_TRUE(ExitedWith(r, 1));
  const std::vector<std::string> lines = LogMessages(r.err);
  ASSERT_EQ(lines.size(), 2u) << r;
  EXPECT_EQ(lines[1], "An Error Occured Attempt of POST " + server.Origin() +
                          "/api/token ended by timeout_ms: the run's bound passed, part of it "
                          "spent waiting for another run's token exchange")
      << r;
  EXPECT_EQ(exchanges, 2);
}

}  // namespace
}  // namespace sntest
