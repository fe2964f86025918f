// How a run prints its answer: the format and fields of the command line, and
// whether the terminal gets colour. Decided here, at the top, so that the
// library reads nothing from the process.
#pragma once

#include "base/result.h"
#include "cli/flags.h"
#include "lib/json/answer_writer.h"

namespace sn {

// Whether pretty output is coloured: not when no_color (NO_COLOR) is set and
// not empty, term (TERM) is "dumb", or the output is not a terminal.
bool ColorWanted(const char* no_color, const char* term, bool terminal);

// ColorWanted for this process's environment and standard output.
bool ProcessWantsColor();

// The output of --format and --fields, with colour as color says. --fields
// without --format means ndjson. An Error for the framework to report with
// the usage: an unknown format, listing the known ones; fields that name an
// empty member or that the format cannot pick.
[[nodiscard]] Result<OutputOptions> ChooseOutput(const cli::FlagValues& flags, bool color);

}  // namespace sn
