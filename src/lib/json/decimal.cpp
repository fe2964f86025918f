#include "lib/json/decimal.h"

#include <array>
#include <bit>

#include "lib/json/name_filter.h"
#include "lib/json/numbers.h"

namespace sn {
namespace {

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) entry = power, power *= 10;
  return powers;
}();

// 5^k up to 5^27, the last below 2^63.
constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
  std::array<std::uint64_t, 28> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) entry = power, power *= 5;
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

// The value of the count (at most 19) digits at p, which are followed by
// eight readable bytes.
[[gnu::always_inline]] inline std::uint64_t DigitsValue(const char* p, int count) {
  std::uint64_t value = 0;
  for (; count >= 8; count -= 8, p += 8)
    value = value * 100000000 + EightDigits(json_walk::LoadWord(p));
  if (count == 0) return value;
  // The bytes past the digits leave the word at its top, zeros come in below as leading digits;
  // subtracting first keeps their borrows out of the digits.
  const std::uint64_t rest = (json_walk::LoadWord(p) - 0x3030303030303030) << (8 * (8 - count));
  return value * kPowersOfTen[count] + EightDigits(rest + 0x3030303030303030);
}

}  // namespace

std::uint64_t DigitsValue(const char* whole, int whole_count, const char* fraction,
                          int fraction_count) {
  const std::uint64_t value = DigitsValue(whole, whole_count);
  if (fraction_count == 0) return value;
  return value * kPowersOfTen[static_cast<std::size_t>(fraction_count)] +
         DigitsValue(fraction, fraction_count);
}

bool ReadDecimal(std::string_view token, Decimal& decimal) {
  const char* p = token.data();
  const char* const end = p + token.size();
  decimal.negative = *p == '-';
  p += decimal.negative;
  const char* whole = p;
  const char* const whole_end = p = SkipDigits(p, end);
  const char* fraction = p;
  const char* fraction_end = p;
  if (p < end && *p == '.') fraction = ++p, fraction_end = p = SkipDigits(p, end);
  int exponent = 0;
  decimal.scientific = p < end;
  if (decimal.scientific) {
    ++p;  // e or E
    const bool below = *p == '-';
    p += *p == '-' || *p == '+';
    if (end - p > 4) return false;
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (below) exponent = -exponent;
  }
  exponent -= static_cast<int>(fraction_end - fraction);
  // Leading zeros: only "0" before the point, then those after it.
  if (*whole == '0') {
    ++whole;
    while (fraction < fraction_end && *fraction == '0') ++fraction;
  }
  while (fraction < fraction_end && fraction_end[-1] == '0') --fraction_end, ++exponent;
  const auto whole_count = static_cast<int>(whole_end - whole);
  const auto fraction_count = static_cast<int>(fraction_end - fraction);
  if (whole_count + fraction_count > 19) return false;
  std::uint64_t digits = DigitsValue(whole, whole_count, fraction, fraction_count);
  int count = whole_count + fraction_count;
  if (digits == 0) count = 0, exponent = 0;
  while (fraction_count == 0 && digits != 0 && digits % 10 == 0) digits /= 10, --count, ++exponent;
  decimal.digits = digits;
  decimal.count = count;
  decimal.exponent = exponent;
  return true;
}

// Let T = digits / 10^decimals, v the double nearest T, and ulp the spacing of
// doubles at v. The shortest form is the shortest decimal in the interval of
// the reals that read back as v, v ± ulp/2, and of that length the one nearest
// v. T is in it. T has n digits; a decimal of fewer digits that is near T is
// a multiple of 10·10^-decimals (one in the decade below lies beyond the power
// of ten that is such a multiple), so if the two such multiples around T, T_lo
// and T_hi, lie outside the interval, no shorter decimal lies in it; and T is
// the nearest to v of its length when |T - v| < 10^-decimals / 2.
// With D = 5^decimals and s chosen so that Q = floor(digits·2^s / D) has 53
// or 54 bits, T·2^(s+decimals) = Q + r/D exactly. With 54 bits the ulp is two
// units, so Q is halved and D doubled, its lost bit joining the remainder.
// Then T/ulp = Q + r/D, v/ulp = m, Q rounded by r, and scaled by D/ulp every
// quantity is an integer: T - v = r or r - D, ulp/2 = D/2, 10^-decimals =
// 2^s. So the tests are exact; a tie, and v a power of two, whose interval is
// narrower below, are left to the caller's conversion.
bool IsShortestForm(std::uint64_t digits, int decimals) {
  using Wide = unsigned __int128;
  std::uint64_t five = kPowersOfFive[static_cast<std::size_t>(decimals)];
  const int shift = 53 + std::bit_width(five) - std::bit_width(digits);
  if (shift < 0) return false;
  const Wide scaled = Wide{digits} << shift;
  auto quotient = static_cast<std::uint64_t>(scaled / five);
  std::uint64_t rest = static_cast<std::uint64_t>(scaled) - quotient * five;
  if (quotient >> 53 != 0) {
    rest += (quotient & 1) * five;
    quotient >>= 1;
    five *= 2;
  }
  if (rest == five - rest) return false;
  const bool up = rest > five - rest;
  const std::uint64_t mantissa = quotient + up;
  if (mantissa == std::uint64_t{1} << 52 || mantissa == std::uint64_t{1} << 53) return false;
  // Doubled: |T - v|, and what each multiple of 10·10^-decimals must exceed to lie outside.
  const std::uint64_t distance = 2 * (up ? five - rest : rest);
  const Wide unit = Wide{1} << shift;
  if (distance >= unit) return false;
  const Wide below = up ? Wide{five} - distance : Wide{five} + distance;
  const Wide above = up ? Wide{five} + distance : Wide{five} - distance;
  const auto last = static_cast<std::uint64_t>(digits % 10);
  return 2 * last * unit > below && 2 * (10 - last) * unit > above;
}

}  // namespace sn
