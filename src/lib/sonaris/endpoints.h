// Operation keys of the Sonaris API and their path templates.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace sn {

using EndpointTable = std::unordered_map<std::string_view, std::string_view>;

// The table of all 82 operation keys, built on first use.
const EndpointTable& EndpointPaths();

// The template of a key; a key missing from the table is a programming error.
std::string_view EndpointPath(std::string_view key);

// Percent-encodes a value so that it fills exactly one path segment.
std::string EscapePathSegment(std::string_view value);

// Replaces, in the template only, the first occurrence of each placeholder in
// the given order by its escaped value, so a value can never be substituted twice.
std::string FillPath(std::string_view path_template,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace sn
