// Runs of ASCII digits read as values, and values written as digits: a word
// or a block of sixteen bytes at a time, for the numbers of a document.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lib/json/name_filter.h"
#include "lib/json/numbers.h"

namespace sn {

inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) entry = power, power *= 10;
  return powers;
}();

// The value of the eight digits of a word, the first digit in its lowest byte.
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint64_t word) {
  word -= 0x3030303030303030;
  word = word * 10 + (word >> 8);
  return ((word & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
          ((word >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
         32;
}

// The value of the first count (1 to 7) digits of a word, the first digit in its lowest byte.
[[gnu::always_inline]] inline std::uint64_t LeadingDigits(std::uint64_t word, int count) {
  // The bytes past the digits leave the word at its top, zeros come in below as leading digits;
  // subtracting first keeps their borrows out of the digits.
  const std::uint64_t rest = (word - 0x3030303030303030) << (8 * (8 - count));
  return EightDigits(rest + 0x3030303030303030);
}

// The value of the count (at most 19) digits at p, which are followed by
// eight readable bytes.
[[gnu::always_inline]] inline std::uint64_t DigitsValue(const char* p, int count) {
  std::uint64_t value = 0;
  for (; count >= 8; count -= 8, p += 8)
    value = value * 100000000 + EightDigits(json_walk::LoadWord(p));
  if (count == 0) return value;
  return value * kPowersOfTen[static_cast<std::size_t>(count)] +
         LeadingDigits(json_walk::LoadWord(p), count);
}

#if defined(__SSE2__)
// The sixteen bytes at p less '0', and in lanes (a bit a byte, the first lowest) those that
// are digits.
[[gnu::always_inline]] inline __m128i DigitBlock(const char* p, unsigned& lanes) {
  const __m128i digits =
      _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
  const __m128i kept = _mm_min_epu8(digits, _mm_set1_epi8(9));
  lanes = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(kept, digits)));
  return digits;
}

// Of the sixteen bytes at p, those that are digits, as the low bits of a mask.
[[gnu::always_inline]] inline std::uint64_t DigitMask(const char* p) {
  unsigned lanes = 0;
  DigitBlock(p, lanes);
  return lanes;
}
#endif

// Of the sixteen bytes at p, how many lead as digits (count, 0 to 16), and their value: one
// block of vector arithmetic where the target has SSE2 (every x86-64 does), two words else.
[[gnu::always_inline]] inline std::uint64_t SixteenDigits(const char* p, int& count) {
#if defined(__SSE2__)
  unsigned lanes_of_digits = 0;
  const __m128i digits = DigitBlock(p, lanes_of_digits);
  count = std::countr_zero(~lanes_of_digits | 0x10000u);
  // The digits from the count on are cleared, so the block reads as the leading digits
  // followed by zeros: their value times 10^(16 - count), divided out at the end.
  const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i kept =
      _mm_and_si128(digits, _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(count)), lanes));
  const __m128i zero = _mm_setzero_si128();
  const __m128i tens = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
  const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(kept, zero), tens),
                                        _mm_madd_epi16(_mm_unpackhi_epi8(kept, zero), tens));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
  const __m128i eights =
      _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_setr_epi16(10000, 1, 10000, 1, 0, 0, 0, 0));
  const auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
  const auto low = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  const std::uint64_t scaled = std::uint64_t{high} * 100000000 + low;
  // An exact division by 10^k: a shift by k, then a product with the inverse of 5^k
  // modulo 2^64 (5 is odd, so it has one).
  static constexpr std::array<std::uint64_t, 17> kInversesOfFive = [] {
    std::array<std::uint64_t, 17> inverses{};
    std::uint64_t five = 1;
    for (std::uint64_t& inverse : inverses) {
      std::uint64_t x = five;  // Newton's steps double the bits of the inverse that are right
      for (int step = 0; step < 6; ++step) x *= 2 - five * x;
      inverse = x;
      five *= 5;
    }
    return inverses;
  }();
  const int zeros = 16 - count;
  return (scaled >> zeros) * kInversesOfFive[static_cast<std::size_t>(zeros)];
#else
  const std::uint64_t first = NonDigitBytes(p);
  if (first != 0) {
    count = std::countr_zero(first) / 8;
    return count == 0 ? 0 : LeadingDigits(json_walk::LoadWord(p), count);
  }
  const std::uint64_t value = EightDigits(json_walk::LoadWord(p));
  const std::uint64_t second = NonDigitBytes(p + 8);
  if (second == 0) {
    count = 16;
    return value * 100000000 + EightDigits(json_walk::LoadWord(p + 8));
  }
  const int more = std::countr_zero(second) / 8;
  count = 8 + more;
  return more == 0 ? value
                   : value * kPowersOfTen[static_cast<std::size_t>(more)] +
                         LeadingDigits(json_walk::LoadWord(p + 8), more);
#endif
}

// The eight digits of a value below 10^8, leading zeros kept, as the bytes of a word, the
// first digit lowest: the value split in halves, quarters and digits at once, each step one
// product by a reciprocal for all its parts.
[[gnu::always_inline]] inline std::uint64_t EightDigitsText(std::uint64_t value) {
  std::uint64_t parts = value / 10000 | (value % 10000) << 32;  // two parts below 10^4
  const std::uint64_t hundreds = (parts * 10486 >> 20) & 0x0000007F0000007F;
  parts = hundreds | (parts - hundreds * 100) << 16;  // four below 100
  const std::uint64_t tens = (parts * 103 >> 10) & 0x000F000F000F000F;
  parts = tens | (parts - tens * 10) << 8;  // eight below 10
  parts += 0x3030303030303030;
  return parts;
}

}  // namespace sn
