// The query map that leaf handlers build and the request encodes.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sn {

using QueryValue = std::variant<std::string, std::vector<std::string>>;
// Ordered by key in byte order, which is the order of the query string.
using QueryMap = std::map<std::string, QueryValue>;

}  // namespace sn
