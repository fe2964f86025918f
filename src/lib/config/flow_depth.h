// How deep the flow collections of a YAML text nest.
#pragma once

#include <string_view>

namespace sn {

// Whether no flow collection ([...], {...}) in text lies more than limit deep,
// found in one pass without parsing the text.
bool FlowNestingWithin(std::string_view text, int limit);

}  // namespace sn
