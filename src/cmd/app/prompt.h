// The refresh-token prompt.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "cmd/app/log.h"

namespace sn {

// Prompts on out, whose descriptor is out_fd, and reads one line from in,
// without echo when in reads a terminal (a DescriptorInput on one, or
// std::cin). The terminal is left as found when the input ends and when a
// signal ends the run; Ctrl-Z hands it back as found while stopped, and fg
// turns echo off again and asks again on out_fd. Returns the line with surrounding white space
// removed
// ("" for a line of blanks); none when the input ends before a line break or
// cannot be read, after logging why: then nothing more can be asked.
std::optional<std::string> enterRefreshToken(std::istream& in, std::ostream& out, int out_fd,
                                             const LogFunction& log);

}  // namespace sn
