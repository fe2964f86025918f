// Texts the API client reads: the configured origin and Retry-After values.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "lib/sonaris/api_host.h"
#include "lib/sonaris/retry_after.h"

namespace sn {
namespace {

// One row of the origin table: the configured value, then either the normalized origin when ok is
// true or the reason the error message must end with.
struct HostCase {
  std::string value;
  std::string result;  // the origin, or how the error message ends
  bool ok;
};

TEST(NormalizeApiHost, KeepsOriginsAndPathPrefixesAndRefusesTheRest) {
  // The subject only says where the value came from; it is copied into every error message
  // unchanged.
  const std::string kSubject = "api_host in config file /home/u/.sonaris";
  const std::vector<HostCase> cases = {
      {"https://api.sonaris.io", "https://api.sonaris.io", true},
      {"https://api.sonaris.io/", "https://api.sonaris.io", true},
      {"http://127.0.0.1:8080//", "http://127.0.0.1:8080", true},
      {"HTTPS://Api.Example", "HTTPS://Api.Example", true},
      {"https://proxy.example/sonaris/", "https://proxy.example/sonaris", true},
      {"http://[::1]:8080", "http://[::1]:8080", true},
      {"https://proxy.example/@team", "https://proxy.example/@team", true},
      {"https://h/?x=1", "\"https://h/?x=1\" holds a query", false},
      {"https://h#top", "\"https://h#top\" holds a fragment", false},
      {"https://user:secret@h", "it holds user information", false},
      {"https://h x", "\"https://h x\" holds white space or a control character", false},
      {"https://h\x1b[2J", "\"https://h\\u001b[2J\" holds white space or a control character",
       false},
      {"ftp://h", "\"ftp://h\" is not an http or https URL", false},
      {"api.sonaris.io", "\"api.sonaris.io\" is not an http or https URL", false},
      {"", "\"\" is not an http or https URL", false},
      {"https://", "\"https://\" names no host", false},
      {"http:///api", "\"http:///api\" names no host", false},
  };
  for (const HostCase& c : cases) {
    const Result<std::string> host = NormalizeApiHost(c.value, kSubject);
    ASSERT_EQ(host.ok(), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(*host, c.result);
    } else {
      // Every refusal reads "Invalid <subject>: <reason>" with status 1.
      EXPECT_EQ(host.error().message, "Invalid " + kSubject + ": " + c.result);
      EXPECT_EQ(host.error().status, 1);
    }
  }
}

struct RetryAfterParseCase {
  std::string value;
  std::optional<long long> ms;
};

// Both a count of seconds and a date become a pause from now, in milliseconds.
TEST(ParseRetryAfter, ReadsSecondsAndTheThreeDateForms) {
  using namespace std::chrono;
  // A fixed now of 08:49:30.250 makes the date cases exact: 08:49:37 lies 7 s minus 250 ms ahead,
  // so 6750. The same second as now is 250 ms in the past and gives 0, so a past date clamps to
  // zero rather than failing. The next day at 08:49:30 gives 86,400,000 − 250 = 86,399,750.
  const system_clock::time_point now =
      sys_days(year(1994) / 11 / 6) + hours(8) + minutes(49) + seconds(30) + milliseconds(250);
  // Leading zeros are accepted, and a count too large for any integer is capped at 365 days in
  // milliseconds rather than refused. Negative, fractional, empty or worded values, a zone other
  // than GMT, a day the month lacks and an hour past 23 all give nullopt.
  const std::vector<RetryAfterParseCase> cases = {
      {"0", 0},
      {"7", 7000},
      {"007", 7000},
      {"3600", 3600000},
      {"99999999999999999999", duration_cast<milliseconds>(hours(24 * 365)).count()},
      {"Sun, 06 Nov 1994 08:49:37 GMT", 6750},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 6750},
      {"Sun Nov  6 08:49:37 1994", 6750},
      {"Sun, 06 Nov 1994 08:49:30 GMT", 0},
      {"Mon, 07 Nov 1994 08:49:30 GMT", 86399750},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"soon", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"Sun, 31 Feb 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 25:49:37 GMT", std::nullopt},
  };
  for (const RetryAfterParseCase& c : cases) {
    const std::optional<milliseconds> pause = ParseRetryAfter(c.value, now);
    // Presence is asserted first, so *c.ms is read only when a pause was expected.
    ASSERT_EQ(pause.has_value(), c.ms.has_value()) << c.value;
    if (pause) {
      EXPECT_EQ(pause->count(), *c.ms) << c.value;
    }
  }
}

}  // namespace
}  // namespace sn
