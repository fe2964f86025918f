// JSON numbers as the printer judges and writes them: integers digit for
// digit, other values in the shortest "%f"-like form that keeps them.
#pragma once

#include <algorithm>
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

// Past the digits from p on, eight bytes at a time, but not past end. Reads
// up to seven bytes past the last digit.
[[gnu::always_inline]] inline const char* SkipDigits(const char* p, const char* end) {
  for (;;) {
    const std::uint64_t others = NonDigitBytes(p);
    if (others != 0) return std::min(p + std::countr_zero(others) / 8, end);
    p += 8;
    if (p >= end) return end;
  }
}

// For a decimal of one to nine whole digits (whole_count, after any sign) and
// more than six decimals, that FixedFormPadding passes on: 0 when
// WriteJsonNumber writes it as it stands, else -1.
int LongDecimalPadding(std::string_view token, std::size_t whole_count);

// For a number ReadJsonNumber found valid that is a decimal of at most nine
// whole digits, no exponent and a fraction that is not all zeros: the zeros
// that WriteJsonNumber writes after it, which it writes as it stands: up to
// six decimals padded to six ("%f" form), and a longer fraction that is the
// shortest form of its value with none (-1 for any other number). Cheap
// enough for a caller to try before WriteJsonNumber; the token must be
// followed by sixteen readable bytes.
[[gnu::always_inline]] inline int FixedFormPadding(std::string_view token) {
  const auto digits = [](const char* p) {
    return static_cast<std::size_t>(std::countr_zero(NonDigitBytes(p)) / 8);
  };
  const char* p = token.data() + (token.front() == '-');
  const char* const end = token.data() + token.size();
  std::size_t whole = digits(p);
  if (whole == 8) whole += digits(p + 8);
  p += whole;
  if (whole > 9 || p >= end || *p != '.') return -1;
  const std::size_t decimals = digits(++p);
  if (decimals > 6) return LongDecimalPadding(token, whole);
  if (p + decimals != end) return -1;
  // The fraction's bytes that are not a zero digit.
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  const std::uint64_t fraction =
      (word ^ 0x3030303030303030) & ((std::uint64_t{1} << (8 * decimals)) - 1);
  return fraction == 0 ? -1 : static_cast<int>(6 - decimals);
}

// Whether token (no surrounding blanks) is a number as JSON writes them, and
// whether an integer (no fraction, no exponent). The token must be followed
// by sixteen readable bytes, as a token of a padded document is.
JsonNumber ReadJsonNumber(std::string_view token);

// Writes a number token that ReadJsonNumber found valid: an integer exactly
// as written; any other value that is whole and fits 64 bits as that
// integer; else in "%f" form when that reads back as the same double, else in
// the shortest form that does. A value beyond the range of a double is
// written as in the document.
void WriteJsonNumber(TextSink& sink, std::string_view token);

}  // namespace sn
