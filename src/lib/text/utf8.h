// Reading and writing UTF-8, with ill-formed input replaced the way Unicode
// recommends: each maximal subpart of an ill-formed sequence becomes one
// U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sn {

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct Utf8Char {
  char32_t code_point;  // U+FFFD when not valid
  std::size_t length;   // of the sequence, or of the maximal ill-formed subpart (at least 1)
  bool valid;
};

// The character whose encoding starts at text[i], i < text.size().
Utf8Char DecodeUtf8(std::string_view text, std::size_t i);

// Writes code_point (at most U+10FFFF) as UTF-8 into out, which has room for
// four bytes; returns the length.
std::size_t EncodeUtf8(char32_t code_point, char* out);

// text with every ill-formed sequence replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace sn
