// JSON numbers as the printer judges and writes them: integers digit for
// digit, other values in the shortest "%f"-like form that keeps them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lib/json/text_sink.h"

namespace sn {

enum class JsonNumber { kInvalid, kInteger, kOther };

// Of the eight bytes at p, those that are not ASCII digits, as a word with
// bits set in each such byte, the first byte lowest. Past the first such
// byte the bits may be wrong.
[[gnu::always_inline]] inline std::uint64_t NonDigitBytes(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  // A byte is a digit when its high half is 3 and adding 6 leaves it so.
  // Carries reach only the bytes after one that is not a digit.
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0, kThrees = 0x3030303030303030;
  return ((word & kHigh) ^ kThrees) | (((word + 0x0606060606060606) & kHigh) ^ kThrees);
}

// Whether token is an integer of one to sixteen digits and no sign, as most
// numbers are: a look at one or two words, which a caller can afford on
// every number before calling ReadJsonNumber. The token must be followed by
// eight readable bytes.
[[gnu::always_inline]] inline bool IsShortInteger(std::string_view token) {
  const std::size_t size = token.size();
  if (size == 0 || size > 16 || (token[0] == '0' && size > 1)) return false;
  const auto digits = [](const char* p) {
    return static_cast<std::size_t>(std::countr_zero(NonDigitBytes(p)) / 8);
  };
  if (size <= 8) return digits(token.data()) >= size;
  return NonDigitBytes(token.data()) == 0 && digits(token.data() + 8) >= size - 8;
}

// For a number ReadJsonNumber found valid that is a decimal of at most nine
// whole digits and one to six decimals, not all zeros, and no exponent, as
// most decimals are: the zeros that WriteJsonNumber writes after it, which
// it writes as it stands ("%f" form); else -1. Cheap enough for a caller to
// try before WriteJsonNumber.
[[gnu::always_inline]] inline int FixedFormPadding(std::string_view token) {
  const auto digits = [](const char* p, const char* end) {
    const char* start = p;
    while (p < end && static_cast<unsigned char>(*p - '0') <= 9) ++p;
    return p - start;
  };
  const char* p = token.data() + (token.front() == '-');
  const char* const end = token.data() + token.size();
  const auto whole = digits(p, end);
  p += whole;
  if (whole > 9 || p == end || *p != '.') return -1;
  const auto decimals = digits(++p, end);
  if (decimals > 6 || p + decimals != end) return -1;
  while (p < end && *p == '0') ++p;
  return p == end ? -1 : static_cast<int>(6 - decimals);
}

// Whether token (no surrounding blanks) is a number as JSON writes them, and
// whether an integer (no fraction, no exponent). The token must be followed
// by eight readable bytes, as a token of a padded document is.
JsonNumber ReadJsonNumber(std::string_view token);

// Writes a number token that ReadJsonNumber found valid: an integer exactly
// as written; any other value that is whole and fits 64 bits as that
// integer; else in "%f" form when that reads back as the same double, else in
// the shortest form that does. A value beyond the range of a double is
// written as in the document.
void WriteJsonNumber(TextSink& sink, std::string_view token);

}  // namespace sn
