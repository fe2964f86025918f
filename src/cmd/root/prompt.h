#pragma once

#include <string>

namespace sn {

// Prompts for a refresh token on standard output; returns it trimmed, or "".
std::string enterRefreshToken();

}  // namespace sn
