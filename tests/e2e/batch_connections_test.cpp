// The connections a batch's requests travel on: one HTTP/2 connection for all
// of them where the service offers it (nginx with TLS from a CA made in the
// test, whose log names each request's connection and protocol), else no more
// kept-alive HTTP/1.1 connections than --parallel.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "e2e/client_checks.h"
#include "e2e/test_ca.h"
#include "support/nginx_proxy.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

std::string Ids(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += std::to_string(i) + "\n";
  return lines;
}

class BatchConnectionsTest : public SnTest {
 protected:
  // The first `together` requests are answered only once all of them have
  // arrived (or after ten seconds), which shows that they were under way at once.
  void AnswerOnceTogether(int together) {
    server.SetGetResponder([this, together](const RecordedRequest&) {
      std::unique_lock lock(mutex_);
      if (++arrived_ <= together) {
        all_in_.notify_all();
        all_in_.wait_for(lock, std::chrono::seconds(10), [&] { return arrived_ >= together; });
      }
      return Answer{};
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable all_in_;
  int arrived_ = 0;
};

TEST_F(BatchConnectionsTest, ABatchSharesOneHttp2Connection) {
  if (NginxProxy::Program().empty()) {
    GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs it)";
  }
  const TestCa ca;
  NginxProxy nginx(ca.Issue("nginx"), server.Origin());
  WriteServerConfig(sn, nginx.Origin(), {.retries_max = 0});
  AnswerOnceTogether(8);

  const RunResult result = Sn({"batch", "--parallel=8", "--each", "artists metadata --id={}"},
                              {.env = {{"SSL_CERT_FILE", ca.BundleFile()}}, .input = Ids(40)});
  EXPECT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 40) << result;

  nginx.Stop();
  const std::vector<NginxProxy::LoggedRequest> log = nginx.AccessLog();
  ASSERT_EQ(log.size(), 40u);
  std::set<std::string> connections;
  for (const NginxProxy::LoggedRequest& request : log) {
    connections.insert(request.connection);
    EXPECT_EQ(request.protocol, "HTTP/2.0") << request.target;
  }
  EXPECT_EQ(connections.size(), 1u);
}

TEST_F(BatchConnectionsTest, ABatchOverHttp1KeepsAtMostParallelConnections) {
  UseServer({.retries_max = 0});
  AnswerOnceTogether(3);
  const RunResult result =
      Sn({"batch", "--parallel=3", "--each", "artists metadata --id={}"}, {.input = Ids(30)});
  EXPECT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(server.GetRequests().size(), 30u);
  EXPECT_EQ(server.ConnectionCount(), 3);
}

}  // namespace
}  // namespace sntest
