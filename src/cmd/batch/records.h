// The records of a batch: one JSON object on one line per command line run.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"

namespace sn {

struct BatchRecord {
  long long line = 0;
  std::string command;
  std::optional<long> status;  // none when no answer came
  // The answer, which may be replaced by the error when it is no JSON.
  std::string answer;
  std::optional<std::string> error;
};

// {"line":N,"command":"...","status":S,"answer":{...}} and a line break, the
// answer compact; "error" instead of "answer" for a line that failed before
// an answer or whose answer is no JSON (the answer is checked here).
std::string FormatRecord(BatchRecord record);

// The lines of earlier records that got a 200, by line number and command.
using DoneLines = std::set<std::pair<long long, std::string>>;

// Reads the records in text (an output file of an earlier run); lines that
// are no record are passed over.
DoneLines ReadDoneLines(std::string text);

}  // namespace sn
