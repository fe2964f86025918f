/*
 * Turns the Day values used in answers into ISO text and reads a client's YYYY-MM-DD back into a
 * Day. Parsing goes through std::chrono::year_month_day, so it only accepts days the calendar has.
 */
#include "calendar.h"

#include <charconv>
#include <cstdio>

namespace sandbox {

std::string IsoDate(Day day) {
  std::chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Minutes wrap past midnight without moving the date: 845 gives T14:05:00Z, and 1500 gives
// T01:00:00Z on the same day.
std::string IsoDateTime(Day day, int minute_of_day) {
  char time[16];
  std::snprintf(time, sizeof time, "T%02d:%02d:00Z", minute_of_day / 60 % 24, minute_of_day % 60);
  return IsoDate(day) + time;
}

std::optional<Day> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  // A field passes only if from_chars reads every character of it, so one letter in the year,
  // month or day rejects the whole text.
  auto number = [&](std::size_t at, std::size_t length, auto& value) {
    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, value);
    return error == std::errc() && end == text.data() + at + length;
  };
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                   std::chrono::day{day}};
  // Catches month 13 or day 31 of a 30-day month, which read as numbers but are no date.
  if (!date.ok()) return std::nullopt;
  return Day{date};
}

}  // namespace sandbox
