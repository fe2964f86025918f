// The log's form: a message on standard error behind the local date and time
// ("2026/12/16 14:55:04 ").
#pragma once

#include <functional>
#include <ostream>
#include <string_view>

namespace sn {

// Writes a message to standard error behind one date-and-time prefix, as
// LogMessage does (a second line of the message gets no prefix of its own).
using LogFunction = std::function<void(std::string_view)>;

// One prefix before the whole message. Flushes out first, so that lines keep
// their order when both streams reach one terminal.
void LogMessage(std::ostream& out, std::ostream& err, std::string_view message);
// A prefix before each line of the message: what ends a run, line by line.
void LogLines(std::ostream& out, std::ostream& err, std::string_view message);

}  // namespace sn
