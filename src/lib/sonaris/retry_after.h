// Retry-After, the pause a 429 or 503 answer may ask for before the next request.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace sn {

// The pause that a Retry-After value asks for at the time now: a number of
// seconds, or an HTTP date (IMF-fixdate, RFC 850 or asctime form) less now,
// never below zero. Nothing when the value is neither.
std::optional<std::chrono::milliseconds> ParseRetryAfter(std::string_view value,
                                                         std::chrono::system_clock::time_point now);

}  // namespace sn
