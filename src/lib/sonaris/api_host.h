// The configured API origin, checked once before any request is made.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace sn {

// value as an origin that endpoint paths can follow: an http or https URL,
// perhaps with a path prefix ("https://proxy.example/sonaris"), its trailing
// "/" dropped. A value with a query, a fragment, user information, white
// space or control characters, another scheme or no host is an Error that
// names subject, where the value came from ("api_host in config file …").
[[nodiscard]] Result<std::string> NormalizeApiHost(std::string_view value,
                                                   std::string_view subject);

}  // namespace sn
