#include "lib/json/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace sn {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Past the digits from p on, eight bytes at a time, but not past end. Reads
// up to seven bytes past the last digit.
const char* SkipDigits(const char* p, const char* end) {
  for (;;) {
    const std::uint64_t others = NonDigitBytes(p);
    if (others != 0) return std::min(p + std::countr_zero(others) / 8, end);
    p += 8;
    if (p >= end) return end;
  }
}

// Writes a decimal without exponent, at most nine whole digits and a fraction
// that is not all zeros, as "%f" or the shortest form would write it, with
// no conversion; returns false, writing nothing, for any other number. Below
// 1e9 a double's neighbours lie within 2e-7 of it, so:
// - once its trailing zeros are dropped, a fraction of up to six digits is
//   its own "%f" form padded with zeros, and no other form applies;
// - a longer one of at most 15 significant digits is its own shortest form
//   (any decimal of 15 significant digits reads back from its nearest double,
//   so no shorter one shares that double), written in fixed notation unless
//   scientific notation is shorter, which is left to the conversion.
bool WriteExactDecimal(TextSink& sink, std::string_view token) {
  const std::size_t sign = token.front() == '-';
  std::size_t point = sign;
  while (point < token.size() && IsDigit(token[point])) ++point;
  if (point == token.size() || token[point] != '.' || point - sign > 9) return false;
  std::size_t end = point + 1;
  while (end < token.size() && IsDigit(token[end])) ++end;
  if (end != token.size()) return false;  // an exponent
  while (token[end - 1] == '0') --end;
  const std::size_t decimals = end - point - 1;
  if (decimals == 0) return false;  // whole
  if (decimals <= 6) {
    sink.Put(token.substr(0, end));
    sink.Put(std::string_view("000000", 6 - decimals));
    return true;
  }
  const bool below_one = token[sign] == '0';
  std::size_t significant = decimals + (below_one ? 0 : point - sign);
  std::size_t exponent = point - sign - 1;
  if (below_one) {
    std::size_t first = point + 1;
    while (token[first] == '0') ++first;
    significant -= first - point - 1;
    exponent = first - point;
  }
  if (significant > 15) return false;
  const std::size_t fixed = end;
  const std::size_t scientific =
      sign + significant + (significant > 1) + 2 + (exponent < 100 ? 2 : 3);
  if (fixed > scientific) return false;
  sink.Put(token.substr(0, end));
  return true;
}

// Writes the "%f" form of a finite value of magnitude 2^33 or more, as printf writes it, at
// out; returns its end. printf reaches those digits through multi-precision division for
// every value, which costs far more than the number's own digits; here a value below 2^53 is
// rounded in one wide product, and a larger one, a whole number, is multiplied out in base 10^9.
char* WriteFixedFar(char* out, double value) {
  if (std::signbit(value)) *out++ = '-';
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  constexpr std::uint32_t kMillion = 1000000, kBillion = 1000000000;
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
  // Base 10^9, lowest first: 2^1024 has 309 digits, 35 such.
  std::array<std::uint32_t, 36> limbs{};
  std::size_t used = 0;
  for (std::uint64_t rest = mantissa; rest != 0; rest /= kBillion) {
    limbs[used++] = static_cast<std::uint32_t>(rest % kBillion);
  }
  while (exponent > 0) {
    const int step = std::min(exponent, 32);
    exponent -= step;
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < used; ++k) {
      const std::uint64_t product = (std::uint64_t{limbs[k]} << step) + carry;
      limbs[k] = static_cast<std::uint32_t>(product % kBillion);
      carry = product / kBillion;
    }
    for (; carry != 0; carry /= kBillion)
      limbs[used++] = static_cast<std::uint32_t>(carry % kBillion);
  }
  out = std::to_chars(out, out + 10, limbs[used - 1]).ptr;
  for (std::size_t k = used - 1; k-- > 0;) {
    std::uint32_t limb = limbs[k];
    for (int d = 8; d >= 0; --d, limb /= 10) out[d] = static_cast<char>('0' + limb % 10);
    out += 9;
  }
  std::memcpy(out, ".000000", 7);
  return out + 7;
}

}  // namespace

JsonNumber ReadJsonNumber(std::string_view token) {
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

void WriteJsonNumber(TextSink& sink, std::string_view token) {
  // An integer is written from its own digits, so ids beyond 2^53 (or beyond
  // 64 bits) keep every digit.
  if (WriteExactDecimal(sink, token)) return;
  if (std::all_of(token.begin(), token.end(), [](char c) { return IsDigit(c) || c == '-'; })) {
    return sink.Put(token);
  }
  const char* end = token.data() + token.size();
  double value = 0;
  if (std::from_chars(token.data(), end, value).ec != std::errc()) return sink.Put(token);

  char text[400];  // "%f" of the largest double takes 316
  char* const limit = text + sizeof text;
  const auto put = [&](const char* end) {
    sink.Put(std::string_view(text, static_cast<std::size_t>(end - text)));
  };
  if (std::trunc(value) == value && value >= -0x1p63 && value < 0x1p63) {
    return put(std::to_chars(text, limit, static_cast<std::int64_t>(value)).ptr);
  }
  // Below 2^33 a double's neighbours lie closer than 1e-6, so the "%f" text
  // reads back as the value exactly when the shortest fixed form has at most
  // six decimals, and it is then that form padded with zeros. The shortest
  // form is tried first: when it is fixed with more than six decimals it is
  // the answer, so a long fraction costs one conversion each way.
  if (std::fabs(value) < 0x1p33) {
    char* end = std::to_chars(text, limit, value).ptr;
    const char* point = std::find(text, end, '.');
    const bool scientific = std::find(text, end, 'e') != end;
    if (!scientific && point != end && end - point - 1 > 6) return put(end);
    end = std::to_chars(text, limit, value, std::chars_format::fixed).ptr;
    point = std::find(text, end, '.');
    const std::ptrdiff_t decimals = point == end ? 0 : end - point - 1;
    if (decimals <= 6) {
      if (point == end) *end++ = '.';
      end = std::fill_n(end, 6 - decimals, '0');
      return put(end);
    }
  } else {
    char* const end = WriteFixedFar(text, value);
    // A value of 2^53 or more is whole, and its "%f" form exact.
    if (std::fabs(value) >= 0x1p53) return put(end);
    double read_back = 0;
    std::from_chars(text, end, read_back);
    if (read_back == value) return put(end);
  }
  put(std::to_chars(text, limit, value).ptr);
}

}  // namespace sn
