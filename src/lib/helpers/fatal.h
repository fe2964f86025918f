// The fatal log: a message on standard error behind the local date and time,
// then the end of the process with status 1.
#pragma once

#include <string_view>

namespace sn {

[[noreturn]] void Fatal(std::string_view message);
// The same prefix and message, without ending the process.
void LogLine(std::string_view message);

}  // namespace sn
