// The first stage of reading a JSON document done one byte at a time: the
// positions of its tokens and the first faults found, exactly as simdjson's
// first stage gives them, without loading simdjson's library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/json/faults.h"

namespace sn {

// Writes the position of each token of text to positions, which has room
// for text.size() of them, and sets count; a token is a bracket, a colon, a
// comma, the opening quote of a string, or the first character of any other
// run of characters that are neither blanks nor those. Returns kNone, or the
// fault simdjson's first stage reports for the same text (a string left open,
// a control character in a string, no token at all, invalid UTF-8, in that
// order of precedence).
//
// A small answer is read this way: for it, loading simdjson's library and
// the shared C++ runtime it brings costs more than the whole reading.
JsonFault IndexByBytes(std::string_view text, std::uint32_t* positions, std::size_t& count);

}  // namespace sn
