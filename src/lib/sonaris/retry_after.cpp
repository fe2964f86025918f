/*
 * Turns a Retry-After value into a pause. A run of digits is read as seconds; anything else is
 * tried as one of the three HTTP date forms and measured from now. words splits the value on
 * blanks, httpDate picks the form by word count and commas, and instant checks the calendar date
 * and time of day and puts them together.
 */
#include "lib/sonaris/retry_after.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace sn {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

// A whole number of exactly `digits` digits (any count when 0).
std::optional<int> number(std::string_view text, std::size_t digits = 0) {
  // digits fixes the width: number("1994", 4) passes and number("94", 4) does not.
  if (text.empty() || (digits != 0 && text.size() != digits)) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes a leading '-', so it is refused here; a value too large for int is out of
  // range and gives nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-') {
    return std::nullopt;
  }
  return value;
}

std::optional<unsigned> month(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (unsigned i = 0; i < kMonths.size(); ++i) {
    if (name == kMonths[i]) return i + 1;
  }
  return std::nullopt;
}

// "08:49:37" as the time of day.
std::optional<seconds> timeOfDay(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto h = number(text.substr(0, 2));
  const auto m = number(text.substr(3, 2));
  const auto s = number(text.substr(6, 2));
  // A second of 60 passes, for a leap second; it lands on the start of the next minute.
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60) return std::nullopt;
  return std::chrono::hours(*h) + std::chrono::minutes(*m) + seconds(*s);
}

std::optional<system_clock::time_point> instant(std::optional<int> year,
                                                std::optional<unsigned> mon, std::optional<int> day,
                                                std::string_view clock) {
  const auto time = timeOfDay(clock);
  if (!year || !mon || !day || !time) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(*mon),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // ok() rejects dates that do not exist, such as 31 Feb or 29 Feb 1994.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date) + *time;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    // Runs of blanks count as one, so asctime's padded day in "Nov  6" still gives five words.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::size_t end = text.find(' ');
    out.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
  }
  return out;
}

std::optional<system_clock::time_point> httpDate(std::string_view text) {
  const std::vector<std::string_view> w = words(text);
  if (w.size() == 6 && w[0].ends_with(',') && w[5] == "GMT") {  // Sun, 06 Nov 1994 08:49:37 GMT
    return instant(number(w[3], 4), month(w[2]), number(w[1], 2), w[4]);
  }
  if (w.size() == 4 && w[0].ends_with(',') && w[3] == "GMT" && w[1].size() == 9 && w[1][2] == '-' &&
      w[1][6] == '-') {  // Sunday, 06-Nov-94 08:49:37 GMT
    std::optional<int> year = number(w[1].substr(7), 2);
    // Two-digit years below 70 are taken as 20xx and the rest as 19xx: "94" gives 1994 and "05"
    // gives 2005.
    if (year) *year += *year < 70 ? 2000 : 1900;
    return instant(year, month(w[1].substr(3, 3)), number(w[1].substr(0, 2)), w[2]);
  }
  if (w.size() == 5) {  // Sun Nov  6 08:49:37 1994
    return instant(number(w[4], 4), month(w[1]), number(w[2]), w[3]);
  }
  return std::nullopt;
}

}  // namespace

std::optional<milliseconds> ParseRetryAfter(std::string_view value, system_clock::time_point now) {
  if (!value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos) {
    // Leading zeros are dropped so that the length test counts only significant digits; a value of
    // all zeros leaves "0".
    const std::size_t first = value.find_first_not_of('0');
    const std::string_view digits = first == std::string_view::npos ? "0" : value.substr(first);
    // Too many digits for a number is a long pause all the same.
    if (digits.size() > 9)
      return std::chrono::duration_cast<milliseconds>(std::chrono::hours(24 * 365));
    // There are at most nine digits here, so the milliseconds stay under 10^12 and fit in long
    // long.
    return milliseconds(std::stoll(std::string(digits)) * 1000);
  }
  const auto date = httpDate(value);
  if (!date) return std::nullopt;
  // A date that has already passed asks for no pause.
  if (*date <= now) return milliseconds(0);
  // Rounded up, so the pause is never shorter than the date asks.
  return std::chrono::ceil<milliseconds>(*date - now);
}

}  // namespace sn
