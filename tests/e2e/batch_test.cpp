// sn batch: many command lines in one run, one record per line in input order,
// at the service's pace, resumable.
#include <signal.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

using Clock = std::chrono::steady_clock;

// The id of a request to /api/artist/<id>.
std::string IdOf(const RecordedRequest& request) {
  // Takes everything after the last slash. A path with no slash comes back whole, because rfind's
  // npos plus one wraps round to zero.
  return request.path.substr(request.path.rfind('/') + 1);
}

// Splits on newlines and keeps empty lines in the middle, but a final newline adds no empty
// element: "a\n\nb\n" gives {"a", "", "b"}, and empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

class BatchTest : public SnTest {
 protected:
  // Every test starts on a server that allows two retries. A test that needs other settings calls
  // UseServer again.
  void SetUp() override { UseServer({.retries_max = 2}); }

  // Answers {"id":<id>} for each artist, after a delay that makes later lines finish first.
  void AnswerIds() {
    server.SetGetResponder([](const RecordedRequest& request) {
      const std::string id = IdOf(request);
      // The id 404 gets a 404 with an error body and no delay.
      if (id == "404") return Answer{.status = 404, .body = R"({"error": "no such artist"})"};
      // A one-digit id d waits (9 - d) × 20 ms, so id 1 waits 160 ms and id 9 answers at once.
      // Longer ids such as 10 do not wait.
      const int wait = id.size() == 1 ? (9 - (id[0] - '0')) * 20 : 0;
      // The body holds the number text 1.50, and the expected records show that text passed on as
      // it stands, with only the blanks removed.
      return Answer{.body = "{\"id\": " + id + ", \"n\": 1.50}",
                    .delay = std::chrono::milliseconds(wait)};
    });
  }

  // Arrival times of the GETs, as the server sees them.
  void RecordArrivals(std::function<Answer(const RecordedRequest&)> answer) {
    // The arrival is stamped under the lock, but the lock is released before answer runs. An
    // answer may itself call Arrivals, which locks mutex_ again, and a std::mutex must not be
    // locked twice by one thread.
    server.SetGetResponder([this, answer](const RecordedRequest& request) {
      {
        std::lock_guard lock(mutex_);
        arrivals_.push_back(Clock::now());
      }
      return answer(request);
    });
  }
  // Returns a copy taken under the lock, so the test can read it while the server keeps appending.
  std::vector<Clock::time_point> Arrivals() {
    std::lock_guard lock(mutex_);
    return arrivals_;
  }

  // A started run gets its standard input only when it finishes: its lines come from a file.
  std::string InputFile(const std::string& text) const {
    // Each call rewrites the same lines.txt under the run's home, so a test holds only one input
    // file at a time.
    const std::string path = (sn.Home() / "lines.txt").string();
    std::ofstream(path) << text;
    return path;
  }

  std::string OutputPath() const { return (sn.Home() / "records.ndjson").string(); }
  // Reads the whole output file. A missing file reads as an empty string.
  std::string ReadOutput() const {
    std::ifstream in(OutputPath());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  // Guards arrivals_, which the responder appends to from the server's side while the test reads
  // it through Arrivals.
  std::mutex mutex_;
  std::vector<Clock::time_point> arrivals_;
};

TEST_F(BatchTest, RecordsComeInInputOrderWhateverOrderAnswersCome) {
  AnswerIds();
  const std::string input =
      "artists metadata --id=1\n"
      "\n"
      "# a comment\n"
      "  artists metadata --id=5  \n"
      "artists metadata --id=404\n"
      "artists metadata '--id=9'\n";
  // With four requests in flight, the delays make id 9 answer first and id 1 last, yet the records
  // must come out in input order. The 404 makes the exit status 1.
  const RunResult result = Sn({"batch", "--parallel=4"}, {.input = input});
  EXPECT_TRUE(ExitedWith(result, 1));
  EXPECT_EQ(
      result.out,
      R"({"line":1,"command":"artists metadata --id=1","status":200,"answer":{"id":1,"n":1.50}})"
      "\n"
      R"({"line":4,"command":"artists metadata --id=5","status":200,"answer":{"id":5,"n":1.50}})"
      "\n"
      R"({"line":5,"command":"artists metadata --id=404","status":404,"answer":{"error":"no such artist"}})"
      "\n"
      R"({"line":6,"command":"artists metadata '--id=9'","status":200,"answer":{"id":9,"n":1.50}})"
      "\n");
  // The summary on stderr counts only the four command lines and tallies the failures by status.
  EXPECT_TRUE(std::regex_match(
      result.err, std::regex("sn batch: 4 lines, 3 ok, 1 failed in [0-9.]+ s \\(1 × 404\\)\n")))
      << result.err;
}

TEST_F(BatchTest, EachFillsTheTemplateWithTheLineOrItsFields) {
  AnswerIds();
  const RunResult one = Sn({"batch", "--each", "artists metadata --id={}"}, {.input = "1\n\n2\n"});
  EXPECT_TRUE(ExitedWith(one, 0));
  const std::vector<std::string> records = Lines(one.out);
  ASSERT_EQ(records.size(), 2u) << one;
  EXPECT_TRUE(
      records[1].starts_with(R"({"line":3,"command":"artists metadata --id=2","status":200)"))
      << records[1];

  // With the fields separated by a blank and a tab, {2} fills in 3 here.
  const RunResult fields =
      Sn({"batch", "--each", "artists metadata --id={2}"}, {.input = "x y\t3\n"});
  EXPECT_TRUE(ExitedWith(fields, 0));
  EXPECT_TRUE(fields.out.starts_with(R"({"line":1,"command":"artists metadata --id=3")"))
      << fields.out;
  // A value with a blank stays one word, and the command shows it quoted.
  const RunResult blank = Sn({"batch", "--each", "artists metadata --id={}"}, {.input = "7 8\n"});
  EXPECT_TRUE(Contains(blank.out, R"("command":"artists metadata --id='7 8'")")) << blank.out;
  // On the wire, the blank inside the single word is percent-encoded into the path.
  EXPECT_EQ(server.GetRequests().back().target, "/api/artist/7%208");
}

TEST_F(BatchTest, RefusedLinesBecomeFailedRecordsAndSendNothing) {
  // Each with the message a single run prints, as a JSON string writes it.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"artists metadata --nosuch=1", "unknown flag: --nosuch"},
      {"nosuch", R"(unknown command \"nosuch\" for \"sn\")"},
      {"batch", R"(unknown command \"batch\" for \"sn\")"},
      {"generate-docs", R"(unknown command \"generate-docs\" for \"sn\")"},
      {"artists metadata --id='1", "a single quote is not closed"},
      {"artists metadata --id=1 --all", "has none"},
      {"artists metadata --id=1 --format=csv", "--format and --fields are for single runs"},
      {"artists metadata --id=1 --fields=id", "--format and --fields are for single runs"},
  };
  std::string input;
  for (const auto& [line, message] : refused) input += line + "\n";
  // Every line is refused before anything is sent, so the run exits 1 and each record carries an
  // error in place of a status.
  const RunResult result = Sn({"batch"}, {.input = input});
  EXPECT_TRUE(ExitedWith(result, 1));
  const std::vector<std::string> records = Lines(result.out);
  ASSERT_EQ(records.size(), refused.size()) << result;
  for (std::size_t i = 0; i < refused.size(); ++i) {
    // There is one record per refused line, kept in input order and numbered from 1.
    EXPECT_TRUE(records[i].starts_with("{\"line\":" + std::to_string(i + 1) + ",")) << records[i];
    EXPECT_TRUE(Contains(records[i], "\"error\":")) << records[i];
    EXPECT_FALSE(Contains(records[i], "\"status\":")) << records[i];
    EXPECT_TRUE(Contains(records[i], refused[i].second)) << records[i];
  }
  // Not one refused line reached the server.
  EXPECT_TRUE(server.GetRequests().empty());
}

TEST_F(BatchTest, A404IsFinalAtOnceWithNoExchange) {
  AnswerIds();
  // Although two retries are allowed, a 404 is sent once and starts no token exchange.
  const RunResult result = Sn({"batch"}, {.input = "artists metadata --id=404\n"});
  EXPECT_TRUE(ExitedWith(result, 1));
  EXPECT_EQ(server.GetRequests().size(), 1u);
  EXPECT_TRUE(server.TokenRequests().empty());
}

TEST_F(BatchTest, SeveralRefusedTokensShareOneExchange) {
  // The stored token is refused with 401 until the client presents the token that the exchange
  // hands out.
  UseServer({.access_token = "expired", .retries_max = 2});
  server.SetGetResponder([](const RecordedRequest& request) {
    if (request.Header("Authorization") == "Bearer access-1") return Answer{};
    return Answer{.status = 401, .body = R"({"error":"expired"})"};
  });
  std::string input;
  for (int i = 0; i < 12; ++i) input += "artists metadata --id=" + std::to_string(i) + "\n";
  // Six requests in flight can all meet the 401 at once, yet only one exchange may happen, and its
  // new token is written back to the config.
  const RunResult result = Sn({"batch", "--parallel=6"}, {.input = input});
  EXPECT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(Lines(result.out).size(), 12u);
  EXPECT_EQ(server.TokenRequests().size(), 1u);
  EXPECT_TRUE(Contains(sn.ReadConfig(), "access_token: access-1")) << sn.ReadConfig();
}

TEST_F(BatchTest, RetryAfterHoldsBackTheWholeBatch) {
  RecordArrivals([this](const RecordedRequest&) {
    // Arrivals already includes this request, so a size of 1 means the very first GET. Only that
    // GET is told to wait one second.
    if (Arrivals().size() == 1) {
      return Answer{.status = 429, .body = "{}", .headers = {{"Retry-After", "1"}}};
    }
    return Answer{};
  });
  const RunResult result =
      Sn({"batch", "--parallel=1", "--each", "artists metadata --id={}"}, {.input = "1\n2\n3\n"});
  EXPECT_TRUE(ExitedWith(result, 0));
  const std::vector<Clock::time_point> arrivals = Arrivals();
  // Three lines plus the one request that was refused and sent again make four arrivals. The 900
  // ms bound sits 100 ms below the second that was asked for.
  ASSERT_EQ(arrivals.size(), 4u);
  // Every request after the 429 waited for the pause it asked.
  EXPECT_GE(arrivals[1] - arrivals[0], std::chrono::milliseconds(900));
}

TEST_F(BatchTest, RateCapsTheRequestsStartedInAnySecond) {
  RecordArrivals([](const RecordedRequest&) { return Answer{}; });
  std::string input;
  // The ids 0 to 6 are answered at once by this responder, so only --rate paces them. --parallel=8
  // alone would start all seven together.
  for (int i = 0; i < 7; ++i) input += std::to_string(i) + "\n";
  const RunResult result =
      Sn({"batch", "--rate=3", "--parallel=8", "--each", "artists metadata --id={}"},
         {.input = input});
  EXPECT_TRUE(ExitedWith(result, 0));
  const std::vector<Clock::time_point> arrivals = Arrivals();
  ASSERT_EQ(arrivals.size(), 7u);
  // Three per second: the fourth a second after the first, the seventh two.
  EXPECT_GE(arrivals[3] - arrivals[0], std::chrono::milliseconds(900));
  EXPECT_GE(arrivals[6] - arrivals[0], std::chrono::milliseconds(1900));
}

TEST_F(BatchTest, RateSpreadsItsStartsOverTheSecond) {
  RecordArrivals([](const RecordedRequest&) { return Answer{}; });
  const RunResult result =
      Sn({"batch", "--rate=4", "--parallel=8", "--each", "artists metadata --id={}"},
         {.input = "1\n2\n3\n4\n5\n"});
  EXPECT_TRUE(ExitedWith(result, 0));
  const std::vector<Clock::time_point> arrivals = Arrivals();
  ASSERT_EQ(arrivals.size(), 5u);
  // One every quarter of a second, not four at once and then a wait.
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    // Four a second means 250 ms apart. A gap of 150 ms is the least accepted between neighbouring
    // arrivals.
    EXPECT_GE(arrivals[i] - arrivals[i - 1], std::chrono::milliseconds(150)) << i;
  }
}

TEST_F(BatchTest, ARefusalSlowsTheBatchToWhatTheServiceLetThrough) {
  // A service that lets 4 requests through in any one second, as the sandbox's limit does.
  struct Limit {
    std::mutex mutex;
    std::optional<Clock::time_point> first;
    std::deque<Clock::time_point> let_through;
    int refused_later = 0;  // over half a second after the first request
  };
  // Held by a shared_ptr so that the responder's copy and the test share one Limit, which the test
  // reads after the run.
  const auto limit = std::make_shared<Limit>();
  server.SetGetResponder([limit](const RecordedRequest&) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(limit->mutex);
    if (!limit->first) limit->first = now;
    // Drops the let-through times that are a second or more old, leaving only those from the
    // trailing second.
    while (!limit->let_through.empty() &&
           now - limit->let_through.front() >= std::chrono::seconds(1)) {
      limit->let_through.pop_front();
    }
    // A fifth request within a second is refused with Retry-After 1. Only refusals more than 500
    // ms after the first request are counted, so the opening burst of eight costs nothing: four
    // pass and four are refused.
    if (limit->let_through.size() >= 4) {
      if (now - *limit->first > std::chrono::milliseconds(500)) ++limit->refused_later;
      return Answer{.status = 429, .body = "{}", .headers = {{"Retry-After", "1"}}};
    }
    limit->let_through.push_back(now);
    return Answer{};
  });
  std::string input;
  for (int i = 0; i < 12; ++i) input += std::to_string(i) + "\n";
  const RunResult result =
      Sn({"batch", "--parallel=8", "--each", "artists metadata --id={}"}, {.input = input});
  EXPECT_TRUE(ExitedWith(result, 0)) << result.err;
  // The first burst meets the limit; after its pause the batch keeps under it, where
  // bursting on it met the limit again every second.
  std::lock_guard lock(limit->mutex);
  // At most one refusal after the opening burst is tolerated.
  EXPECT_LE(limit->refused_later, 1);
}

TEST_F(BatchTest, ARunKilledAfterARecordResumesWithWhatItLacks) {
  AnswerIds();
  const std::vector<std::string> args = {"batch",
                                         "--parallel=1",
                                         "--output",
                                         OutputPath(),
                                         "--each",
                                         "artists metadata --id={}",
                                         InputFile("1\n404\n3\n")};
  // The test pause stops the child once it has written its first record, so the kill lands between
  // records.
  RunningChild killed = sn.Start(args, {.env = {{"SN_TEST_PAUSE", "batch-first-record"}}});
  ASSERT_TRUE(killed.WaitUntilStopped());
  killed.Signal(SIGKILL);
  killed.Finish();
  ASSERT_EQ(Lines(ReadOutput()).size(), 1u) << ReadOutput();
  // A record torn by a kill mid-write is dropped.
  std::ofstream(OutputPath(), std::ios::app) << R"({"line":2,"comm)";

  const std::size_t before = server.GetRequests().size();
  const RunResult resumed = Sn(args);
  EXPECT_TRUE(ExitedWith(resumed, 1));  // the 404 stays a failure
  std::vector<std::string> asked;
  const std::vector<RecordedRequest> requests = server.GetRequests();
  for (std::size_t i = before; i < requests.size(); ++i) asked.push_back(IdOf(requests[i]));
  // Only the requests made after the kill are compared. With --parallel=1 they come in input
  // order.
  EXPECT_EQ(asked, (std::vector<std::string>{"404", "3"}));
  const std::vector<std::string> records = Lines(ReadOutput());
  ASSERT_EQ(records.size(), 3u) << ReadOutput();
  EXPECT_TRUE(
      records[1].starts_with(R"({"line":2,"command":"artists metadata --id=404","status":404)"));
  EXPECT_TRUE(records[2].starts_with(R"({"line":3,)"));
  // Records go to the --output file, which leaves standard output empty.
  EXPECT_EQ(resumed.out, "");
}

TEST_F(BatchTest, CtrlCStartsNothingNewAndLeavesWholeRecords) {
  AnswerIds();
  std::string input;
  for (int i = 0; i < 50; ++i) input += std::to_string(i) + "\n";
  // Fifty lines at --parallel=1 leave plenty unsent when the interrupt comes.
  RunningChild child =
      sn.Start({"batch", "--parallel=1", "--each", "artists metadata --id={}", InputFile(input)},
               {.env = {{"SN_TEST_PAUSE", "batch-first-record"}}});
  ASSERT_TRUE(child.WaitUntilStopped());
  child.Signal(SIGINT);
  // The child is stopped at the pause, so SIGINT stays pending until SIGCONT lets the child run
  // and handle it.
  child.Signal(SIGCONT);
  const RunResult result = child.Finish();
  // 130 is 128 plus SIGINT's number 2, the usual status for a run ended by Ctrl-C.
  EXPECT_TRUE(ExitedWith(result, 130));
  ASSERT_TRUE(result.out.ends_with("\n")) << result;
  // The final newline is dropped before splitting. Each record must then be whole, ending in }},
  // and numbered 1, 2 and so on with no gap.
  const std::vector<std::string> records = Lines(result.out.substr(0, result.out.size() - 1));
  EXPECT_GE(records.size(), 1u);
  EXPECT_LT(records.size(), 5u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_TRUE(records[i].starts_with("{\"line\":" + std::to_string(i + 1) + ",")) << records[i];
    EXPECT_TRUE(records[i].ends_with("}}")) << records[i];
  }
  // Fewer than five GETs out of fifty show that the run stopped starting new lines.
  EXPECT_LT(server.GetRequests().size(), 5u);
  // The summary line is still printed on stderr after an interrupt.
  EXPECT_TRUE(Contains(result.err, "sn batch: ")) << result.err;
}

// batch is hidden, so the root help must not mention it.
TEST_F(BatchTest, HiddenFromTheRootHelp) { EXPECT_FALSE(Contains(Sn({"--help"}).out, "batch")); }

}  // namespace
}  // namespace sntest
