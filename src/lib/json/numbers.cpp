#include "lib/json/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lib/json/decimal.h"
#include "lib/json/digits.h"

namespace sn {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::uint64_t kTwoTo53 = std::uint64_t{1} << 53;

// How WriteJsonNumber writes a decimal that it can judge from its digits; kUnsettled when it
// needs the double.
enum class Form { kUnsettled, kWhole, kFixed, kScientific };

// Whether a value that is not whole, of count significant digits, the first of them at
// 10^magnitude, is as short in fixed notation as in scientific ("0.0001234", "1.234e-04").
bool FixedIsNotLonger(int magnitude, int count) { return magnitude >= (count > 1 ? -4 : -3); }

// For the shortest form of a double below 2^33 that is not whole: "%f" form when it has at
// most six decimals, else itself, fixed or scientific, whichever is shorter, fixed on a tie.
Form FormOfShortest(const Decimal& decimal) {
  const bool fixed = -decimal.exponent <= 6 || FixedIsNotLonger(decimal.Magnitude(), decimal.count);
  return fixed ? Form::kFixed : Form::kScientific;
}

// The rules of the conversion, for values that need none: a whole value below 2^53 is exact
// in a double and is written as an integer. Other values below 1e9 (so below 2^33, whose
// neighbours lie closer than 1e-6) are written in "%f" form when their shortest form has at
// most six decimals, else in their shortest form, fixed or scientific, whichever is shorter,
// fixed on a tie. Of 15 significant digits or fewer, a decimal in the range of normal doubles
// is the shortest form of its double (distinct such decimals read as distinct doubles, so no
// shorter one, nor another of its length, reads as that double); of 16 or 17, IsShortestForm
// tells.
Form FormOf(const Decimal& decimal) {
  if (decimal.exponent >= 0) {
    std::uint64_t value = decimal.digits;
    for (int k = 0; k < decimal.exponent && value < kTwoTo53; ++k) value *= 10;
    return value < kTwoTo53 ? Form::kWhole : Form::kUnsettled;
  }
  const int magnitude = decimal.Magnitude();
  if (magnitude > 8 || magnitude < -307 || decimal.count > 17) return Form::kUnsettled;
  const int decimals = -decimal.exponent;
  if (decimal.count > 15 && (decimals > 27 || !IsShortestForm(decimal.digits, decimals))) {
    return Form::kUnsettled;
  }
  return FormOfShortest(decimal);
}

// Writes the count (1 to 20) last digits of value at out, leading zeros kept, eight at a time;
// returns their end. May write up to eight bytes past it, which callers leave room for.
char* PutDigits(char* out, std::uint64_t value, int count) {
  constexpr std::uint64_t kTenTo8 = 100000000;
  if constexpr (std::endian::native == std::endian::big) {
    for (int k = count - 1; k >= 0; --k, value /= 10) out[k] = static_cast<char>('0' + value % 10);
    return out + count;
  }
  std::uint64_t groups[2];
  int more = 0;  // groups of eight after the leading digits
  for (; count - 8 * more > 8; ++more, value /= kTenTo8) groups[more] = value % kTenTo8;
  const int lead = count - 8 * more;
  // The lead digits are the last bytes of their word's text: shifted to its start, with
  // zeros after them, which the next group writes over.
  const std::uint64_t first = EightDigitsText(value) >> (8 * (8 - lead));
  std::memcpy(out, &first, sizeof first);
  char* at = out + lead;
  for (; more > 0; at += 8) {
    const std::uint64_t text = EightDigitsText(groups[--more]);
    std::memcpy(at, &text, sizeof text);
  }
  return at;
}

// Writes the decimal in the form given, which is not kUnsettled; returns the end.
char* WriteDecimal(char* out, const Decimal& decimal, Form form) {
  if (decimal.digits == 0) {
    *out = '0';
    return out + 1;
  }
  if (decimal.negative) *out++ = '-';
  char digits[28];  // 19 digits and room for PutDigits' word
  PutDigits(digits, decimal.digits, decimal.count);
  const auto count = static_cast<std::size_t>(decimal.count);
  const int magnitude = decimal.Magnitude();
  switch (form) {
    case Form::kWhole:
      out = std::copy_n(digits, count, out);
      return std::fill_n(out, decimal.exponent, '0');
    case Form::kFixed:
      if (magnitude >= 0) {
        const auto whole = static_cast<std::size_t>(magnitude + 1);
        out = std::copy_n(digits, whole, out);
        *out++ = '.';
        out = std::copy_n(digits + whole, count - whole, out);
      } else {
        out = std::copy_n("0.", 2, out);
        out = std::fill_n(out, -magnitude - 1, '0');
        out = std::copy_n(digits, count, out);
      }
      return std::fill_n(out, std::max(6 + decimal.exponent, 0), '0');
    case Form::kScientific: {
      *out++ = digits[0];
      if (count > 1) {
        *out++ = '.';
        out = std::copy_n(digits + 1, count - 1, out);
      }
      *out++ = 'e';
      *out++ = magnitude < 0 ? '-' : '+';
      const auto power = static_cast<std::uint64_t>(magnitude < 0 ? -magnitude : magnitude);
      return PutDigits(out, power, power < 100 ? 2 : 3);
    }
    case Form::kUnsettled:
      break;
  }
  return out;
}

using Wide = unsigned __int128;
constexpr std::uint64_t kLimb = 10000000000000000000u;  // 10^19

// A whole number in base 10^19, lowest limb first: 2^1024 has 309 digits, 17 such.
struct Limbs {
  std::array<std::uint64_t, 17> limbs{};
  std::size_t used = 0;
};

// 2^(63·k) for k from 0 to 16, in base 10^19; each step's products and carries fit 128 bits.
constexpr std::array<Limbs, 17> kPowersOfTwo63 = [] {
  std::array<Limbs, 17> powers{};
  powers[0].limbs[0] = 1;
  powers[0].used = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) {
    Limbs& power = powers[k];
    power = powers[k - 1];
    Wide carry = 0;
    for (std::size_t i = 0; i < power.used; ++i) {
      const Wide product = (Wide{power.limbs[i]} << 63) + carry;
      carry = product / kLimb;
      power.limbs[i] = static_cast<std::uint64_t>(product - carry * kLimb);
    }
    if (carry != 0) power.limbs[power.used++] = static_cast<std::uint64_t>(carry);
  }
  return powers;
}();

// Writes the "%f" form of a finite value of magnitude 2^33 or more, as printf writes it, at
// out; returns its end. printf reaches those digits through multi-precision division for
// every value, which costs far more than the number's own digits; here a value below 2^53 is
// rounded in one wide product, and a larger one, a whole number, is multiplied out in base 10^19.
char* WriteFixedFar(char* out, double value) {
  if (std::signbit(value)) *out++ = '-';
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  constexpr std::uint32_t kMillion = 1000000;
  if (exponent < 0) {
    // value = mantissa / 2^shift, with shift at most 20 and mantissa below 2^53: its six
    // decimals are a quotient of one 128-bit product, rounded half to even as printf does.
    const int shift = -exponent;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kMillion;
    unsigned __int128 quotient = scaled >> shift;
    const auto rest = static_cast<std::uint64_t>(scaled) & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (quotient & 1) != 0)) ++quotient;
    out = std::to_chars(out, out + 20, static_cast<std::uint64_t>(quotient / kMillion)).ptr;
    *out++ = '.';
    auto decimals = static_cast<std::uint32_t>(quotient % kMillion);
    for (int k = 5; k >= 0; --k, decimals /= 10) out[k] = static_cast<char>('0' + decimals % 10);
    return out + 6;
  }
  // mantissa·2^(exponent % 63), two limbs of base 10^19, times 2^(63·k) from the table.
  const Wide first = Wide{mantissa} << (exponent % 63);
  const std::uint64_t low = static_cast<std::uint64_t>(first % kLimb);
  const std::uint64_t high = static_cast<std::uint64_t>(first / kLimb);  // below 2^52
  const auto& power = kPowersOfTwo63[static_cast<std::size_t>(exponent / 63)];
  std::array<std::uint64_t, 19> limbs{};
  std::size_t used = 0;
  Wide carry = 0;
  for (std::uint64_t previous = 0; used <= power.used; ++used) {
    // Each sum stays below 10^38 + 2^52·10^19 + 2^64, within 128 bits.
    const std::uint64_t limb = used < power.used ? power.limbs[used] : 0;
    const Wide sum = Wide{low} * limb + Wide{high} * previous + carry;
    carry = sum / kLimb;
    limbs[used] = static_cast<std::uint64_t>(sum - carry * kLimb);
    previous = limb;
  }
  limbs[used] = static_cast<std::uint64_t>(carry);
  ++used;
  while (limbs[used - 1] == 0) --used;
  out = std::to_chars(out, out + 20, limbs[used - 1]).ptr;
  for (std::size_t k = used - 1; k-- > 0;) out = PutDigits(out, limbs[k], 19);
  std::memcpy(out, ".000000", 7);
  return out + 7;
}

#if defined(__SSE2__)
// ReadJsonNumber for a token of at most 32 bytes, as nearly all are: where its digits are is
// learned once for the whole token, and each run of them is then measured by one count of
// bits rather than a look at every byte.
JsonNumber ReadShortNumber(std::string_view token) {
  const char* const p = token.data();
  const std::size_t size = token.size();
  std::uint64_t digits = DigitMask(p);
  if (size > 16) digits |= DigitMask(p + 16) << 16;
  digits &= (std::uint64_t{1} << size) - 1;
  // The length of the run of digits from byte at on.
  const auto run = [digits](std::size_t at) {
    return static_cast<std::size_t>(std::countr_zero(~(digits >> at)));
  };
  std::size_t at = p[0] == '-' ? 1 : 0;
  const std::size_t whole = run(at);
  if (whole == 0 || (p[at] == '0' && whole > 1)) return JsonNumber::kInvalid;
  at += whole;
  if (at == size) return JsonNumber::kInteger;
  if (p[at] == '.') {
    const std::size_t fraction = run(at + 1);
    if (fraction == 0) return JsonNumber::kInvalid;
    at += 1 + fraction;
  }
  if (at < size && (p[at] | 0x20) == 'e') {
    ++at;
    if (at < size && (p[at] == '+' || p[at] == '-')) ++at;
    const std::size_t exponent = run(at);
    if (exponent == 0) return JsonNumber::kInvalid;
    at += exponent;
  }
  return at == size ? JsonNumber::kOther : JsonNumber::kInvalid;
}
#endif

}  // namespace

JsonNumber ReadJsonNumber(std::string_view token) {
#if defined(__SSE2__)
  if (token.size() <= 32 && !token.empty()) return ReadShortNumber(token);
#endif
  const char* p = token.data();
  const char* const end = p + token.size();
  if (p < end && *p == '-') ++p;
  const char* const whole = p;
  p = SkipDigits(p, end);
  if (p == whole || (*whole == '0' && p - whole > 1)) return JsonNumber::kInvalid;
  if (p == end) return JsonNumber::kInteger;
  if (*p == '.') {
    const char* const fraction = ++p;
    p = SkipDigits(p, end);
    if (p == fraction) return JsonNumber::kInvalid;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const exponent = p;
    p = SkipDigits(p, end);
    if (p == exponent) return JsonNumber::kInvalid;
  }
  return p == end ? JsonNumber::kOther : JsonNumber::kInvalid;
}

int LongDecimalPadding(std::string_view token, std::size_t whole_count) {
  // FormOf's rules for a fraction of seven digits or more, read in place in one pass: the
  // significant digits, eight at a time, until they pass the seventeen that a shortest form
  // may have.
  const char* const end = token.data() + token.size();
  if (end[-1] == '0') return -1;  // written without its trailing zeros
  const char* const whole = token.data() + (token.front() == '-');
  const char* const fraction = whole + whole_count + 1;
  const char* p = fraction;
  std::uint64_t digits = 0;
  int count = 0;
  int magnitude = 0;
  if (*whole == '0') {
    while (*p == '0') ++p;
    magnitude = -static_cast<int>(p - fraction) - 1;
  } else {
    count = static_cast<int>(whole_count);
    digits = DigitsValue(whole, count);
    magnitude = count - 1;
  }
  for (;;) {
    int more = 0;
    const std::uint64_t value = SixteenDigits(p, more);
    if ((count += more) > 17) return -1;
    digits = digits * kPowersOfTen[static_cast<std::size_t>(more)] + value;
    p += more;
    if (more < 16) break;
  }
  if (p != end || !FixedIsNotLonger(magnitude, count)) return -1;  // an exponent, or too small
  if (count <= 15) return 0;
  return IsShortestForm(digits, static_cast<int>(end - fraction)) ? 0 : -1;
}

void WriteJsonNumber(TextSink& sink, std::string_view token) {
  // An integer is written from its own digits, so ids beyond 2^53 (or beyond
  // 64 bits) keep every digit.
  if (std::all_of(token.begin(), token.end(), [](char c) { return IsDigit(c) || c == '-'; })) {
    return sink.Put(token);
  }
  Decimal decimal;
  const bool read = ReadDecimal(token, decimal);
  if (read) {
    if (const Form form = FormOf(decimal); form != Form::kUnsettled) {
      char text[48];  // 17 digits, "-0." and six zeros, or 19 digits and up to 15 zeros
      const char* const end = WriteDecimal(text, decimal, form);
      return sink.Put(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
  }
  double value = 0;
  if (!(read && NearestDouble(decimal, value)) &&
      std::from_chars(token.data(), token.data() + token.size(), value).ec != std::errc()) {
    return sink.Put(token);
  }
  char text[400];  // "%f" of the largest double takes 316
  char* end = text;
  if (std::trunc(value) == value && value >= -0x1p63 && value < 0x1p63) {
    end = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value)).ptr;
  } else if (std::fabs(value) >= 0x1p33) {
    // From 2^33 up doubles lie 2^-19 apart or more, so the "%f" text, within 5e-7 of the
    // value, always reads back as it.
    end = WriteFixedFar(text, value);
  } else {
    // The shortest form, judged as the decimals that need no conversion are.
    char shortest[40];
    char* const shortest_end = std::to_chars(shortest, shortest + 32, value).ptr;
    std::memset(shortest_end, ',', 8);  // what ReadDecimal may read past a token
    Decimal decimal;
    ReadDecimal(std::string_view(shortest, static_cast<std::size_t>(shortest_end - shortest)),
                decimal);
    end = WriteDecimal(text, decimal, FormOfShortest(decimal));
  }
  sink.Put(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace sn
