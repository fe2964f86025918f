#include "cmd/tracks/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace sn {
namespace {

using namespace std::chrono;

// Runs each case in a chosen time zone, then puts the process's zone back.
class LocalDateDaysBeforeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  static void UseZone(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// POSIX rules, so the cases need no time-zone database.
constexpr const char* kUtc = "UTC0";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kTokyo = "JST-9";

TEST_F(LocalDateDaysBeforeTest, CountsCalendarDaysFromTheLocalDate) {
  struct Case {
    const char* what;
    sys_seconds now;
    const char* tz;
    int days;
    const char* expected;
  };
  const Case cases[] = {
      {"same day", sys_days{2024y / June / 5} + 12h, kUtc, 0, "2024-06-05"},
      {"across months and a year", sys_days{2024y / March / 1} + 12h, kUtc, 180, "2023-09-03"},
      {"lands on a leap day", sys_days{2024y / August / 27} + 12h, kUtc, 180, "2024-02-29"},
      {"skips February 28 days long", sys_days{2025y / August / 28} + 12h, kUtc, 180, "2025-03-01"},
      {"from mid-January", sys_days{2024y / January / 15} + 12h, kUtc, 180, "2023-07-19"},
      {"local date behind UTC", sys_days{2024y / June / 1} + 2h, kNewYork, 180, "2023-12-03"},
      {"local date ahead of UTC", sys_days{2024y / May / 31} + 22h, kTokyo, 180, "2023-12-04"},
      // 23:30 summer time; 180 times 24 hours earlier is still the evening before in winter time.
      {"across a daylight-saving change", sys_days{2024y / July / 11} + 3h + 30min, kNewYork, 180,
       "2024-01-12"},
  };
  for (const Case& c : cases) {
    UseZone(c.tz);
    EXPECT_EQ(LocalDateDaysBefore(system_clock::time_point{c.now}, c.days), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace sn
