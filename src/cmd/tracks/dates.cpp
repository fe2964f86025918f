/*
 * Gives the local calendar date a chosen number of days before a time point, as the YYYY-MM-DD
 * text used in queries. Today's local date is taken apart and the days are subtracted as calendar
 * days.
 */
#include "cmd/tracks/dates.h"

#include <cstdio>
#include <ctime>

namespace sn {

std::string LocalDateDaysBefore(std::chrono::system_clock::time_point now, int days) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const year_month_day today{year{local.tm_year + 1900}, month{unsigned(local.tm_mon + 1)},
                             day{unsigned(local.tm_mday)}};
  // A negative days gives a date after today.
  const year_month_day then{sys_days{today} - std::chrono::days{days}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(then.year()), unsigned(then.month()),
                unsigned(then.day()));
  return text;
}

}  // namespace sn
