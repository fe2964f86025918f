// A JSON number token as its significant digits and a power of ten, and
// whether those digits are the shortest form of the double nearest them:
// what lets the printer write most decimals from their own digits, without
// converting them to a double and back.
#pragma once

#include <cstdint>
#include <string_view>

namespace sn {

// The value digits × 10^exponent, digits without trailing zeros (zero for the
// value zero); count is the number of digits.
struct Decimal {
  std::uint64_t digits = 0;
  int count = 0;
  int exponent = 0;
  bool negative = false;
  bool scientific = false;  // written with an exponent

  // The power of ten of the first digit, as in scientific notation.
  int Magnitude() const { return exponent + count - 1; }
};

// The value of the whole digits followed by the fraction digits, at most 19
// in all, each followed by eight readable bytes.
std::uint64_t DigitsValue(const char* whole, int whole_count, const char* fraction,
                          int fraction_count);

// Reads a token that ReadJsonNumber found valid; false when it holds more
// than 19 significant digits or an exponent of more than four digits. The
// token must be followed by eight readable bytes.
bool ReadDecimal(std::string_view token, Decimal& decimal);

// Whether the decimal digits / 10^decimals, with 16 or 17 significant digits
// and 1 ≤ decimals ≤ 27, are the shortest decimal that reads back as the
// double nearest them (the closest to it of that length). False also when
// that cannot be settled in 128-bit arithmetic.
bool IsShortestForm(std::uint64_t digits, int decimals);

// The double nearest the decimal, rounded as a conversion of its text rounds, when that can
// be had in 64- and 128-bit arithmetic: a power of ten of at most 27 either way, and a value
// in the range of normal doubles. False otherwise.
bool NearestDouble(const Decimal& decimal, double& value);

}  // namespace sn
