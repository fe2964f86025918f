// The large answer sent at a set rate (the benchmark's stand-in for a network slower than
// the loopback): the same bytes, and never sooner than the rate allows.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "options.h"
#include "service.h"

namespace sandbox {
namespace {

constexpr std::size_t kBody = 2'000'000;

// The large answer of a sandbox started with these options, and the seconds it took.
std::pair<std::string, double> LargeAnswer(const std::vector<std::string>& args) {
  std::string error;
  std::optional<Options> options = ParseOptions(args, error);
  EXPECT_TRUE(options) << error;
  Service service(*options);
  httplib::Client client(service.Origin());
  const httplib::Result token =
      client.Post("/api/token", R"({"refreshtoken":"sandbox-refresh-token"})", "application/json");
  EXPECT_TRUE(token && token->status == 200);
  const std::string value = token->body.substr(10, token->body.find('"', 10) - 10);
  const auto start = std::chrono::steady_clock::now();
  const httplib::Result answer =
      client.Get(options->large_path, {{"Authorization", "Bearer " + value}});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(answer && answer->status == 200);
  return {answer ? answer->body : "", took.count()};
}

TEST(SandboxPace, SendsTheSameBytesNoFasterThanTheRate) {
  const auto [plain, plain_seconds] = LargeAnswer({"--large-bytes", std::to_string(kBody)});
  // 10 MB/s: 2 MB take at least 0.2 s, less the part of a first piece not waited for.
  const auto [paced, paced_seconds] =
      LargeAnswer({"--large-bytes", std::to_string(kBody), "--pace-bytes-per-second=10000000"});
  EXPECT_GT(plain.size(), kBody / 2);
  EXPECT_EQ(paced, plain);
  EXPECT_GE(paced_seconds, 0.19) << "plain: " << plain_seconds << " s";
}

TEST(SandboxPace, TakesOnlyARateOfAtLeastOneBytePerSecond) {
  for (const char* value : {"0", "-5", "fast", ""}) {
    std::string error;
    EXPECT_FALSE(ParseOptions({"--pace-bytes-per-second", value}, error)) << value;
    EXPECT_EQ(error, "bad value \"" + std::string(value) + "\" for --pace-bytes-per-second");
  }
}

}  // namespace
}  // namespace sandbox
