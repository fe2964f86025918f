#include "lib/json/decimal.h"

#include <array>
#include <bit>
#include <cmath>

#include "lib/json/digits.h"
#include "lib/json/numbers.h"

namespace sn {
namespace {

// 5^k up to 5^27, the last below 2^63.
constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
  std::array<std::uint64_t, 28> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) entry = power, power *= 5;
  return powers;
}();

// The bits of each of them.
constexpr std::array<int, 28> kBitsOfFive = [] {
  std::array<int, 28> bits{};
  for (std::size_t k = 0; k < bits.size(); ++k) bits[k] = std::bit_width(kPowersOfFive[k]);
  return bits;
}();

// high·2^64 + low divided by divisor, for a quotient below 2^64 (high < divisor): one
// instruction where the processor has it, rather than a library call for 128 bits.
[[gnu::always_inline]] inline std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low,
                                                       std::uint64_t divisor, std::uint64_t& rest) {
#if defined(__x86_64__)
  std::uint64_t quotient;
  asm("divq %[divisor]"
      : "=a"(quotient), "=d"(rest)
      : "a"(low), "d"(high), [divisor] "rm"(divisor)
      : "cc");
  return quotient;
#else
  const unsigned __int128 whole = (static_cast<unsigned __int128>(high) << 64) | low;
  const auto quotient = static_cast<std::uint64_t>(whole / divisor);
  rest = low - quotient * divisor;
  return quotient;
#endif
}

// x · 2^power, exact for a power from -1022 to 1023 and a result in the normal range: a
// product with the power itself, where a call of ldexp would cost as much as the rest.
[[gnu::always_inline]] inline double TimesPowerOfTwo(double x, int power) {
  return x * std::bit_cast<double>(static_cast<std::uint64_t>(1023 + power) << 52);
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
  const int shift = 53 + kBitsOfFive[static_cast<std::size_t>(decimals)] - std::bit_width(digits);
  if (shift < 0) return false;
  const Wide scaled = Wide{digits} << shift;
  std::uint64_t rest = 0;
  std::uint64_t quotient = DivideWide(static_cast<std::uint64_t>(scaled >> 64),
                                      static_cast<std::uint64_t>(scaled), five, rest);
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

bool NearestDouble(const Decimal& decimal, double& value) {
  using Wide = unsigned __int128;
  const std::uint64_t digits = decimal.digits;
  const int exponent = decimal.exponent;
  if (digits == 0 || exponent < -27 || exponent > 27) return false;
  // Both factors exact in a double, so their product or quotient is rounded once (the
  // conversion's own rounding): digits below 2^53 and powers of ten up to 10^22.
  constexpr std::array<double, 23> kExactTens = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double magnitude = 0;
  if (digits < (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    const auto whole = static_cast<double>(digits);
    magnitude = exponent >= 0 ? whole * kExactTens[static_cast<std::size_t>(exponent)]
                              : whole / kExactTens[static_cast<std::size_t>(-exponent)];
  } else if (exponent >= 0) {
    // digits · 5^exponent is exact in 128 bits, and its conversion rounds once; the power of
    // two after it is exact.
    const Wide product = Wide{digits} * kPowersOfFive[static_cast<std::size_t>(exponent)];
    magnitude = TimesPowerOfTwo(static_cast<double>(product), exponent);
  } else {
    // digits / 5^k / 2^k: the quotient of digits · 2^shift by 5^k has 63 or 64 bits; its
    // lowest bit, set when the division leaves a remainder, keeps the conversion's rounding
    // that of the exact value (it lies far below the 53 bits kept).
    const auto k = static_cast<std::size_t>(-exponent);
    const int shift = 63 + kBitsOfFive[k] - std::bit_width(digits);
    const Wide scaled = Wide{digits} << shift;
    std::uint64_t rest = 0;
    const std::uint64_t quotient =
        DivideWide(static_cast<std::uint64_t>(scaled >> 64), static_cast<std::uint64_t>(scaled),
                   kPowersOfFive[k], rest);
    magnitude = TimesPowerOfTwo(static_cast<double>(quotient | (rest != 0 ? 1 : 0)),
                                -shift - static_cast<int>(k));
  }
  if (!std::isnormal(magnitude)) return false;
  value = decimal.negative ? -magnitude : magnitude;
  return true;
}

}  // namespace sn
