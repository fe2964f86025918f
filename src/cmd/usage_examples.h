// The values a flag's usage text names as examples: "Allowed values: 'US',
// 'JP', ..." lists some of the values the service takes, and completion
// offers them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sn {

// The quoted values of every "Allowed values...: 'a', 'b', ..." list in usage
// that ends in "...", in order, without repeats; none when no list is open.
std::vector<std::string> ExamplesInUsage(std::string_view usage);

}  // namespace sn
