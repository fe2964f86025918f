// The log's form: a message on standard error behind the local date and time
// ("2026/12/16 14:55:04 "); and the one place where a failure is written.
#pragma once

#include <functional>
#include <ostream>
#include <string_view>

#include "base/result.h"

namespace sn {

// Writes a message to standard error behind one date-and-time prefix, as
// LogMessage does (a second line of the message gets no prefix of its own).
using LogFunction = std::function<void(std::string_view)>;

// One prefix before the whole message. Flushes out first, so that lines keep
// their order when both streams reach one terminal.
void LogMessage(std::ostream& out, std::ostream& err, std::string_view message);
// A prefix before each line of the message: what ends a run, line by line.
void LogLines(std::ostream& out, std::ostream& err, std::string_view message);

// Writes the failure that ends a run on err in its kind's form, and gives the
// run's exit status: a wrong command line as its report stands, every other
// failure line by line behind the prefix, an empty message not at all (it was
// said already). Flushes out first, as the log does.
int ReportFailure(std::ostream& out, std::ostream& err, const Error& error);

}  // namespace sn
