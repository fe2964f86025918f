// Calendar dates as the service expects them in queries.
#pragma once

#include <chrono>
#include <string>

namespace sn {

// The local calendar date `days` days before `now`, as YYYY-MM-DD. Counts
// whole calendar days from the local date, so a daylight-saving change in
// between cannot move the result by a day.
std::string LocalDateDaysBefore(std::chrono::system_clock::time_point now, int days);

}  // namespace sn
