// Percent-encoding of URL path segments and query components, both ways.
#pragma once

#include <string>
#include <string_view>

namespace sn {

// Keeps letters, digits and "-._~"; writes every other byte as "%" and two
// upper-case hex digits, except a blank, written "+" when blank_as_plus.
std::string PercentEncode(std::string_view text, bool blank_as_plus);

// Turns each "%" followed by two hex digits (either case) into that byte, and
// each "+" into a blank when plus_as_blank. A "%" without two digits after it
// stays as it is.
std::string PercentDecode(std::string_view text, bool plus_as_blank);

}  // namespace sn
