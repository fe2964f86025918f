// The query map that leaf handlers build and the request encodes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sn {

using QueryValue = std::variant<std::string, std::vector<std::string>>;
// Ordered by key in byte order, which is the order of the query string.
using QueryMap = std::map<std::string, QueryValue>;

// Escapes text as one query component: letters, digits and "-._~" stay, a
// blank becomes "+", every other byte "%" and two upper-case hex digits.
std::string EscapeQueryComponent(std::string_view text);

// Replaces the query part of url by the parameters already in it followed by
// those of query, as key=value pairs sorted by key (a key's pairs keep their
// order, list values one pair per element). An empty map leaves url as it is.
std::string WithQuery(std::string_view url, const QueryMap& query);

}  // namespace sn
