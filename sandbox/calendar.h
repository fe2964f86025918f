// Dates in answers. The sandbox never reads the clock: "today" is a fixed day, so an
// answer is the same whenever it is asked for.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

using Day = std::chrono::sys_days;

constexpr Day kToday = std::chrono::sys_days{std::chrono::year{2025} / 6 / 30};

std::string IsoDate(Day day);                         // 2025-06-30
std::string IsoDateTime(Day day, int minute_of_day);  // 2025-06-30T14:05:00Z
// YYYY-MM-DD as sent by a client; nothing when the text is not a valid date of that form.
std::optional<Day> ParseIsoDate(std::string_view text);

}  // namespace sandbox
