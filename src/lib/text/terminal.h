// Text from outside (tokens, headers, reason phrases, configuration values,
// words typed on the command line) made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace sn {

// Escapes control characters (U+0000-U+001F, U+007F-U+009F) the way the JSON
// printer escapes them in strings (TerminalChar in escape.h), and the
// bidirectional controls and line separators as \u202e (OutsideTextChar),
// and replaces invalid UTF-8 by U+FFFD, so that nothing from outside can
// drive the terminal or reorder what it shows. Everything else, quotes and
// backslashes too, stays as it is.
std::string TerminalSafe(std::string_view text);

}  // namespace sn
