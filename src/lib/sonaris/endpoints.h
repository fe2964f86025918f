// Operation keys of the Sonaris API and their path templates, as named constants and as
// one list, both made from endpoints.def, where each endpoint is written once.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sn {

struct Endpoint {
  std::string_view key;   // the operation key, as the service's documentation names it
  std::string_view path;  // the path template; a placeholder is ":" and a name, as in :id
  bool operator==(const Endpoint&) const = default;
};

// A named constant for each endpoint, so a command that names a missing one does not compile.
namespace endpoints {
#define SN_ENDPOINT(constant, key, path) inline constexpr Endpoint constant{key, path};
#include "lib/sonaris/endpoints.def"
}  // namespace endpoints

// Every endpoint, in the order of the service's documentation.
inline constexpr std::array EndpointPaths = {
#define SN_ENDPOINT(constant, key, path) endpoints::constant,
#include "lib/sonaris/endpoints.def"
};

// Percent-encodes a value so that it fills exactly one path segment.
std::string EscapePathSegment(std::string_view value);

using PathValues = std::vector<std::pair<std::string, std::string>>;

// Replaces, in the template only, the first occurrence of each placeholder in
// the given order by its escaped value, so a value can never be substituted twice.
std::string FillPath(std::string_view path_template, const PathValues& values);

}  // namespace sn
